// The wallpaper's item in a Qt 5 Quick window of the test's own, on a
// private Xvfb, as plasmashell holds it: while the item can be seen its
// timer runs and each frame reaches the item's copy of the picture; while it
// cannot (the window hidden, the item made invisible) the timer stands
// still and the picture stays as it was; when it can again, the scene goes
// on.

#include "FrameCopy.h"
#include "NamedCase.h"
#include "QtLoop.h"
#include "WallpaperScene.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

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

// What the window shows is the frame the view drew, pixel for pixel and the
// right way up: one texel a device pixel, its first row at the top.
TEST_F(SceneItemGuiTest, WindowShowsTheLastFramePixelForPixelTopRowFirst)
{
    scene->SetFrameRate(true);
    ASSERT_TRUE(Await(5s, [&] { return scene->Ticking() && !scene->Frame().Empty(); }));
    Spend(300ms);
    // Qt draws the window as the scene graph last took it, and takes it
    // again before that: no frame of ours comes between.
    const QImage shown = view->grabWindow().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.width(), kWidth);
    ASSERT_EQ(shown.height(), kHeight);
    const CFrameCopy& frame = scene->Frame();
    int unlike = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            unlike += (shown.pixel(x, y) & 0xFFFFFFu) != (frame.Pixel(x, y) & 0xFFFFFFu);
    }
    EXPECT_EQ(unlike, 0) << "pixels unlike the frame's";
}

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
