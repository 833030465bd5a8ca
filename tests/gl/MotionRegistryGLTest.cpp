// Reference counting of motion controls and the live and finished registries
// that it keeps, through the display lists that hold the controls, on a real
// headless Mesa context. Controls of test classes of their own log their draws
// and deletion; misuse ends the program in a death test's child.

#include "DeathGLTest.h"
#include "GLTestContext.h"
#include "RecordingControl.h"
#include "RegistryProbe.h"
#include "cgl/GLList.h"
#include "demoscene/GLOrbMotion.h"
#include "demoscene/GLOrbMotionLoose.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Classes of their own, so that their registry arrays hold only what the
// test that uses them put there.
class FirstSeenHere : public RecordingControl {
public:
    using RecordingControl::RecordingControl;
};
// Exactly one test uses this class and expects no finished key for it at first, so notifying a
// control of this class in another test of the same process would break that check.
class NeverFinished : public RecordingControl {
public:
    using RecordingControl::RecordingControl;
};

// Control(name) makes a recording control that notes its deletion in
// deleted[name]. Checks read it with at(): [] would make a false entry for a
// name no control has.
class MotionRegistryGLTest : public GLTest {
protected:
    // Kind decides which registry array the control goes to, since the key comes from its class.
    // The new control has no reference yet, so a list has to take it before anything will delete
    // it.
    template <typename Kind = RecordingControl>
    Kind* Control(const std::string& name)
    {
        // deleted[name] makes the entry as false, and a map does not move its elements, so the
        // pointer stays valid while further names are added. Two controls of one name in a test
        // would share a flag.
        return new Kind(name, nullptr, &deleted[name]);
    }

    // Outlives the lists local to a test body, so a control deleted as they go can still write its
    // flag.
    std::map<std::string, bool> deleted;
};

TEST_F(MotionRegistryGLTest, ControlIsLiveFromItsFirstReferenceToItsLast)
{
    auto* control = Control<FirstSeenHere>("c");
    EXPECT_EQ(control->RefCount(), 0);
    // There is no key at all yet: constructing a control does not register it, the first reference
    // does. This needs a class that no other test puts into the registry.
    EXPECT_EQ(FindLive(ClassKey<FirstSeenHere>()), nullptr);

    {
        CGLList list(control);
        EXPECT_EQ(control->RefCount(), 1);
        ASSERT_NE(FindLive(ClassKey<FirstSeenHere>()), nullptr);
        EXPECT_EQ(Occurrences(FindLive(ClassKey<FirstSeenHere>()), control), 1);
    }

    EXPECT_TRUE(deleted.at("c"));
    // The key stays, with an empty array.
    const MotionControlArray* array = FindLive(ClassKey<FirstSeenHere>());
    ASSERT_NE(array, nullptr);
    EXPECT_TRUE(array->empty());
}

TEST_F(MotionRegistryGLTest, SharedControlIsEnteredOnceAndDeletedWithTheLastList)
{
    auto* control = Control("c");
    // Other tests use this class too, so sizes are compared with this one rather than with fixed
    // numbers. No list holds the control yet, so it is not counted here.
    const std::size_t before = LiveSize<RecordingControl>();
    auto first = std::make_unique<CGLList>(control);
    // Copying the list takes a second reference to the same control but must not add a second
    // entry.
    auto second = std::make_unique<CGLList>(*first);
    EXPECT_EQ(control->RefCount(), 2);
    EXPECT_EQ(Occurrences(FindLive(ClassKey<RecordingControl>()), control), 1);
    EXPECT_EQ(LiveSize<RecordingControl>(), before + 1);

    first.reset();
    EXPECT_FALSE(deleted.at("c"));
    EXPECT_EQ(control->RefCount(), 1);
    EXPECT_EQ(Occurrences(FindLive(ClassKey<RecordingControl>()), control), 1);

    second.reset();
    EXPECT_TRUE(deleted.at("c"));
    EXPECT_EQ(LiveSize<RecordingControl>(), before);
}

TEST_F(MotionRegistryGLTest, RemovalKeepsTheOrderOfTheOthers)
{
    auto* a = new RecordingControl("a");
    auto* b = new RecordingControl("b");
    auto* c = new RecordingControl("c");
    // The lists take their references in this order, and that sets the order of the entries.
    CGLList listA(a);
    auto listB = std::make_unique<CGLList>(b);
    CGLList listC(c);
    const MotionControlArray* array = FindLive(ClassKey<RecordingControl>());
    ASSERT_NE(array, nullptr);
    // Counting back from the end makes entries already in front of these three harmless.
    const std::size_t n = array->size();
    ASSERT_GE(n, 3u);
    EXPECT_EQ((*array)[n - 3], a);
    EXPECT_EQ((*array)[n - 2], b);
    EXPECT_EQ((*array)[n - 1], c);

    listB.reset();
    // n still holds the old size. With n = 3, the controls stood at 0, 1 and 2; now the size is 2
    // and c has moved from n - 1 = 2 to n - 2 = 1.
    ASSERT_EQ(array->size(), n - 1);
    EXPECT_EQ((*array)[n - 3], a);
    EXPECT_EQ((*array)[n - 2], c);
}

TEST_F(MotionRegistryGLTest, AssignmentMovesOneReferenceFromOldToNew)
{
    auto* c = Control("c");
    auto* d = Control("d");
    CGLList a(c);
    // This second reference keeps c alive through the assignment, so its count can still be read
    // afterwards: it goes from 2 to 1, while that of d goes from 1 to 2.
    const CGLList keepsC(c);
    const CGLList b(d);
    ASSERT_EQ(c->RefCount(), 2);

    a = b;

    EXPECT_EQ(a.GetMotionControl(), d);
    EXPECT_EQ(c->RefCount(), 1);
    EXPECT_EQ(d->RefCount(), 2);
    EXPECT_FALSE(deleted.at("c"));
    EXPECT_FALSE(deleted.at("d"));
}

TEST_F(MotionRegistryGLTest, AssignmentOverTheLastReferenceDeletesTheOldControl)
{
    auto* c = Control("c");
    auto* d = new RecordingControl("d");
    CGLList a(c);
    const CGLList b(d);

    a = b;

    EXPECT_TRUE(deleted.at("c"));
    EXPECT_EQ(Occurrences(FindLive(ClassKey<RecordingControl>()), d), 1);
    EXPECT_EQ(d->RefCount(), 2);
}

TEST_F(MotionRegistryGLTest, AssignmentBetweenListsOfOneControlKeepsItsCount)
{
    auto* c = Control("c");
    CGLList a(c);
    // Built from the bare pointer, not from the other list. The count lives in the control, so
    // both lists still share it.
    const CGLList b(c);
    a = b;
    EXPECT_FALSE(deleted.at("c"));
    EXPECT_EQ(c->RefCount(), 2);
    EXPECT_EQ(Occurrences(FindLive(ClassKey<RecordingControl>()), c), 1);
}

TEST_F(MotionRegistryGLTest, SelfAssignmentChangesNothing)
{
    auto* c = Control("c");
    CGLList a(c);
    a.BeginList();
    a.EndList();
    const std::uint32_t name = a.GetListName();
    const CGLList& same = a;

    // The list holds the one reference to c, so an assignment that released the old control before
    // taking the new one would delete c and keep a dangling pointer.
    a = same;

    EXPECT_FALSE(deleted.at("c"));
    EXPECT_EQ(c->RefCount(), 1);
    EXPECT_EQ(a.GetMotionControl(), c);
    EXPECT_EQ(a.GetListName(), name);
    EXPECT_EQ(a.GetState(), CGLList::Compiled);
}

TEST_F(MotionRegistryGLTest, AssignmentOntoAnEmptyListTakesAReference)
{
    auto* d = new RecordingControl("d");
    const CGLList b(d);
    CGLList a;
    a = b;
    EXPECT_EQ(d->RefCount(), 2);
    // An empty source gives back the reference without taking another: 2 falls to 1, the one that
    // b holds.
    a = CGLList();
    EXPECT_EQ(d->RefCount(), 1);
    EXPECT_EQ(a.GetMotionControl(), nullptr);
}

TEST_F(MotionRegistryGLTest, SettingTheSameControlAgainLeavesItAlone)
{
    auto* c = Control("c");
    CGLList list(c);

    // The count is 1 here, so releasing before taking would delete the very control being set.
    list.SetMotionControl(c);

    EXPECT_FALSE(deleted.at("c"));
    EXPECT_EQ(list.GetMotionControl(), c);
    EXPECT_EQ(c->RefCount(), 1);
    EXPECT_EQ(Occurrences(FindLive(ClassKey<RecordingControl>()), c), 1);
}

TEST_F(MotionRegistryGLTest, SettingAnotherControlReleasesTheOld)
{
    auto* c = Control("c");
    auto* d = Control("d");
    CGLList list(c);

    list.SetMotionControl(d);
    EXPECT_TRUE(deleted.at("c"));
    EXPECT_EQ(d->RefCount(), 1);
    EXPECT_EQ(Occurrences(FindLive(ClassKey<RecordingControl>()), d), 1);

    // Null is a valid argument: it drops the last reference to d and leaves the list without a
    // control.
    list.SetMotionControl(nullptr);
    EXPECT_TRUE(deleted.at("d"));
    EXPECT_EQ(list.GetMotionControl(), nullptr);
}

TEST_F(MotionRegistryGLTest, GrowingAnArrayOfListsNeverDropsAControl)
{
    // In a vector whose capacity doubles from 1, the 33rd push still reallocates, from 32 to 64,
    // with 32 lists already stored.
    constexpr int kCount = 33;
    std::vector<CGLList> lists;
    std::vector<CGLMotionControl*> controls;
    for (int i = 0; i < kCount; ++i) {
        // While local lives, it and its stored copy make the count 2; the end of the pass brings
        // it back to 1. When the vector grows, destroying the old elements must not take a count
        // to 0.
        CGLList local(Control(std::to_string(i)));
        lists.push_back(local);
        // These plain pointers hold no reference, so they may be followed only until the lists are
        // cleared.
        controls.push_back(local.GetMotionControl());
    }
    for (int i = 0; i < kCount; ++i) {
        EXPECT_FALSE(deleted.at(std::to_string(i))) << i;
        EXPECT_EQ(controls[i]->RefCount(), 1) << i;
        EXPECT_EQ(Occurrences(FindLive(ClassKey<RecordingControl>()), controls[i]), 1) << i;
    }
    // Drops the last reference to every control. From here on only the flags can tell what
    // happened, as the stored pointers dangle.
    lists.clear();
    for (int i = 0; i < kCount; ++i)
        EXPECT_TRUE(deleted.at(std::to_string(i))) << i;
}

TEST_F(MotionRegistryGLTest, EachClassHasItsOwnArray)
{
    const CGLList orbit(new CGLOrbMotion);
    const CGLList loose(new CGLOrbMotionLoose);
    const CGLList other(new RecordingControl("r"));
    const auto* orbitControl = orbit.GetMotionControl();
    const auto* looseControl = loose.GetMotionControl();

    EXPECT_EQ(Occurrences(FindLive(ClassKey<CGLOrbMotion>()), orbitControl), 1);
    EXPECT_EQ(Occurrences(FindLive(ClassKey<CGLOrbMotion>()), looseControl), 0);
    EXPECT_EQ(Occurrences(FindLive(ClassKey<CGLOrbMotionLoose>()), looseControl), 1);
    EXPECT_EQ(Occurrences(FindLive(ClassKey<CGLOrbMotionLoose>()), orbitControl), 0);
    EXPECT_EQ(Occurrences(FindLive(ClassKey<RecordingControl>()), orbitControl), 0);
    // An unknown key gives nullptr, unlike a class whose controls have all gone, which keeps an
    // empty live array.
    EXPECT_EQ(FindLive("no such class"), nullptr);
    EXPECT_EQ(FindFinished("no such class"), nullptr);
}

TEST_F(MotionRegistryGLTest, NotifyFinishedEntersTheControlWithoutTouchingItsCount)
{
    auto* c = new RecordingControl("c");
    const std::size_t before = FinishedSize<RecordingControl>();
    {
        CGLList list(c);
        // The finished entry is no reference of its own: the count stays 1, so the list going out
        // of scope still deletes the control.
        c->NotifyFinished();
        EXPECT_EQ(c->RefCount(), 1);
        EXPECT_EQ(Occurrences(FindFinished(ClassKey<RecordingControl>()), c), 1);
        EXPECT_EQ(FinishedSize<RecordingControl>(), before + 1);
    }
    // The last release takes it out of both registries.
    EXPECT_EQ(FinishedSize<RecordingControl>(), before);
    // The control is deleted by now, so c may be looked for but not followed.
    EXPECT_EQ(Occurrences(FindLive(ClassKey<RecordingControl>()), c), 0);
}

TEST_F(MotionRegistryGLTest, NeverFinishedControlIsReleasedWithOrWithoutAFinishedKey)
{
    {
        const CGLList list(Control<NeverFinished>("first"));
    }
    EXPECT_TRUE(deleted.at("first"));
    // The release had to cope with a missing key, and must not have made one either.
    EXPECT_EQ(FindFinished(ClassKey<NeverFinished>()), nullptr);

    // Another control of the class has a finished entry; this one has none.
    auto* finished = new NeverFinished("f");
    // Holds its control to the end of the test, so the finished array is not empty while the
    // second control is released.
    const CGLList holdsFinished(finished);
    finished->NotifyFinished();
    {
        const CGLList list(Control<NeverFinished>("second"));
    }
    EXPECT_TRUE(deleted.at("second"));
    EXPECT_EQ(Occurrences(FindFinished(ClassKey<NeverFinished>()), finished), 1);
}

const FatalCase kRegistryMisuses[] = {
    {"ReleaseWithoutAReference",
     [] {
         // The count is 0 and the object is on the stack, so Release has to stop at the assertion
         // before it could reach a delete.
         RecordingControl control("never taken");
         control.Release();
     }},
    {"LastReleaseOfAControlFinishedTwice",
     [] {
         auto* control = new RecordingControl("twice");
         // This list goes out of scope at the end of the lambda and gives up the only reference,
         // which is the last release that the case is about.
         const CGLList list(control);
         control->NotifyFinished();
         control->NotifyFinished();
     }},
    {"LastReleaseOfAControlMissingFromTheLiveArray",
     [] {
         auto* control = new RecordingControl("lost");
         const CGLList list(control);
         MotionControlArray* live = FindLive(ClassKey<RecordingControl>());
         // Removes the entry behind the registry's back while the count stays 1, so the list's
         // destructor releases a control that the live array no longer has. The list has just
         // registered it, so find cannot return end, which erase would not accept.
         live->erase(std::find(live->begin(), live->end(), control));
     }},
};

class MotionRegistryFatalGLTest : public DeathGLTest,
                                  public ::testing::WithParamInterface<FatalCase> {};

TEST_P(MotionRegistryFatalGLTest, MisuseEndsTheProgram)
{
    // The misuse runs in the child, so the registries of the parent stay as they were. Both the
    // exit code and the message must match; a case that died by a signal or on an assertion in
    // another source file would fail.
    EXPECT_EXIT(GetParam().breakIt(), ::testing::ExitedWithCode(1),
                "Assertion failed in File .*common/cgl/GLMotionControl.cpp Line [0-9]+\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, MotionRegistryFatalGLTest, ::testing::ValuesIn(kRegistryMisuses),
                         CaseName());

} // namespace
