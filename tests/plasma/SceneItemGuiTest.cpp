// The wallpaper's item in a Qt 5 Quick window of the test's own, on a
// private Xvfb, as plasmashell holds it: while the item can be seen its
// timer runs and each frame reaches the item's copy of the picture; while it
// cannot (the window hidden, the item made invisible) the timer stands
// still and the picture stays as it was; when it can again, the scene goes
// on.

#include "FrameCopy.h"
#include "NamedCase.h"
#include "WallpaperScene.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

// One private X server and one application for the whole run, made before
// the first test: listing the tests needs neither.
class QtOnXvfb : public ::testing::Environment {
public:
    QtOnXvfb(int argc, char** argv) : argc(argc), argv(argv) {}

    void SetUp() override
    {
        std::string error;
        xvfb = XvfbServer::Start(&error);
        ASSERT_NE(xvfb, nullptr) << error;
        setenv("DISPLAY", xvfb->Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("WAYLAND_DISPLAY");
        application = std::make_unique<QGuiApplication>(argc, argv);
        qmlRegisterType<CWallpaperScene>("io.github.zenthar.plasma", 1, 0, "Scene");
    }

    void TearDown() override
    {
        application.reset();
        xvfb.reset();
    }

private:
    int argc;
    char** argv;
    std::unique_ptr<XvfbServer> xvfb;
    std::unique_ptr<QGuiApplication> application;
};

// Runs Qt's loop until done says so or timeout passes; whether it did.
bool Await(std::chrono::milliseconds timeout, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Runs Qt's loop for span.
void Spend(std::chrono::milliseconds span)
{
    Await(span, [] { return false; });
}

std::vector<std::uint32_t> Picture(const CFrameCopy& frame)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x)
            pixels.push_back(frame.Pixel(x, y));
    }
    return pixels;
}

struct ShownCase : NamedCase {
    // What happens to the window or the item once the scene runs.
    std::function<void(QQuickView&, QQuickItem&)> change;
    bool ticking;
};

class SceneItemGuiTest : public ::testing::TestWithParam<ShownCase> {
protected:
    void SetUp() override
    {
        view = std::make_unique<QQuickView>();
        view->resize(kWidth, kHeight);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        QQmlComponent component(view->engine());
        component.setData("import QtQuick 2.15\n"
                          "import io.github.zenthar.plasma 1.0\n"
                          "Scene { delay: 20000 }\n",
                          QUrl());
        QObject* made = component.create();
        ASSERT_NE(made, nullptr) << component.errorString().toStdString();
        scene = qobject_cast<CWallpaperScene*>(made);
        ASSERT_NE(scene, nullptr);
        view->setContent(QUrl(), nullptr, scene);
        view->show();
        ASSERT_TRUE(Await(10s,
                          [&] {
                              return scene->Ticking() && scene->Frame().Width() == kWidth &&
                                     scene->Frame().Height() == kHeight;
                          }))
            << "no frame came: " << scene->Error().toStdString();
    }

    void TearDown() override { view.reset(); }

    std::unique_ptr<QQuickView> view;
    CWallpaperScene* scene = nullptr;
};

TEST_P(SceneItemGuiTest, TimerRunsAndPictureChangesOnlyWhileTheItemCanBeSeen)
{
    const ShownCase& c = GetParam();
    c.change(*view, *scene);
    ASSERT_TRUE(Await(5s, [&] { return scene->Ticking() == c.ticking; }))
        << "the timer " << (c.ticking ? "stands still" : "still runs");
    const std::vector<std::uint32_t> before = Picture(scene->Frame());
    // Twenty-five of its periods: frames enough to see the scene move.
    Spend(500ms);
    EXPECT_EQ(scene->Ticking(), c.ticking);
    if (c.ticking)
        EXPECT_NE(Picture(scene->Frame()), before) << "the scene stands still";
    else
        EXPECT_EQ(Picture(scene->Frame()), before) << "frames were drawn that nobody sees";
}

INSTANTIATE_TEST_SUITE_P(
    Showing, SceneItemGuiTest,
    ::testing::Values(
        ShownCase{{"Shown"}, [](QQuickView&, QQuickItem&) {}, true},
        ShownCase{{"WindowHidden"}, [](QQuickView& view, QQuickItem&) { view.hide(); }, false},
        ShownCase{{"WindowHiddenAndShownAgain"},
                  [](QQuickView& view, QQuickItem&) {
                      view.hide();
                      Spend(100ms);
                      view.show();
                  },
                  true},
        ShownCase{{"ItemInvisible"},
                  [](QQuickView&, QQuickItem& item) { item.setVisible(false); },
                  false},
        ShownCase{{"ItemVisibleAgain"},
                  [](QQuickView&, QQuickItem& item) {
                      item.setVisible(false);
                      Spend(100ms);
                      item.setVisible(true);
                  },
                  true}),
    CaseName());

// The frame-rate text and the message panel change on the running scene: it
// goes on drawing, and says no error.
TEST(SceneItemSettingsGuiTest, SettingsChangedWhileRunningKeepItDrawing)
{
    QQuickView view;
    view.resize(kWidth, kHeight);
    QQmlComponent component(view.engine());
    component.setData("import io.github.zenthar.plasma 1.0\nScene { width: 320; height: 200 }\n",
                      QUrl());
    auto* scene = qobject_cast<CWallpaperScene*>(component.create());
    ASSERT_NE(scene, nullptr) << component.errorString().toStdString();
    view.setContent(QUrl(), nullptr, scene);
    view.show();
    ASSERT_TRUE(Await(10s, [&] { return scene->Ticking() && !scene->Frame().Empty(); }));
    scene->SetMessage(true);
    scene->SetDelay(30000);
    scene->SetFrameRate(true);
    ASSERT_TRUE(Await(5s, [&] { return scene->Ticking(); }));
    const std::vector<std::uint32_t> before = Picture(scene->Frame());
    EXPECT_TRUE(Await(5s, [&] { return Picture(scene->Frame()) != before; }));
    EXPECT_EQ(scene->Error().toStdString(), "");
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new QtOnXvfb(argc, argv));
    return RUN_ALL_TESTS();
}
