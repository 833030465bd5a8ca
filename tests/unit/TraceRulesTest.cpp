// Screensaver mode loads no Qt, yet its trace must switch on exactly when
// QT_LOGGING_RULES would switch on Qt's logging category of that name: the
// last matching rule winning, wildcards at either end of a name, and rules
// for other levels or other categories changing nothing.

#include "NamedCase.h"
#include "tracing/TraceSwitches.h"

#include <gtest/gtest.h>

namespace {

struct Case : NamedCase {
    std::string rules;
    bool on;
};

class TraceRulesTest : public ::testing::TestWithParam<Case> {};

TEST_P(TraceRulesTest, SwitchesTheViewCategoryAsQtWould)
{
    EXPECT_EQ(DebugEnabled(GetParam().rules, "zenthar.view"), GetParam().on);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TraceRulesTest,
    ::testing::Values(
        Case{{"None"}, "", false}, Case{{"ExactDebug"}, "zenthar.view.debug=true", true},
        Case{{"AllLevels"}, "zenthar.view=true", true},
        Case{{"TrailingWildcard"}, "zenthar.*.debug=true", true},
        Case{{"LeadingWildcard"}, "*.view.debug=true", true},
        Case{{"BothWildcards"}, "*thar.vi*=true", true}, Case{{"Everything"}, "*.debug=true", true},
        Case{{"OtherCategory"}, "zenthar.frame.debug=true", false},
        Case{{"WarningLevelOnly"}, "zenthar.view.warning=true", false},
        Case{{"LastRuleWins"}, "zenthar.*.debug=true;zenthar.view.debug=false", false},
        Case{{"LaterRuleSwitchesBackOn"}, "*=false\nzenthar.view.debug=true", true},
        Case{{"SpacesAround"}, "  zenthar.view.debug = true ; ", true},
        Case{{"NotABoolean"}, "zenthar.view.debug=yes", false},
        Case{{"NoEquals"}, "zenthar.view.debug", false},
        Case{{"PrefixIsNotAMatch"}, "zenthar.vie.debug=true", false}),
    CaseName());

} // namespace
