#pragma once

#include "QuickFrameItem.h"

#include <QString>

#include <memory>

class CChildView;
class CQuickPlatform;

// The scene as a Plasma wallpaper: the view on a Qt Quick item that fills
// the desktop, with the settings of the wallpaper's page. It runs from the
// moment the item is complete until it goes, as when another wallpaper is
// chosen; while the desktop cannot be seen its timer stands still. A scene
// that cannot be had says why in error (and once in plasmashell's log) and
// draws nothing.
class CWallpaperScene : public CQuickFrameItem {
    Q_OBJECT
    // Microseconds between frames, as --delay: 0 to 10000000.
    Q_PROPERTY(int delay READ Delay WRITE SetDelay NOTIFY delayChanged)
    Q_PROPERTY(bool message READ Message WRITE SetMessage NOTIFY messageChanged)
    Q_PROPERTY(bool frameRate READ FrameRate WRITE SetFrameRate NOTIFY frameRateChanged)
    Q_PROPERTY(QString error READ Error NOTIFY errorChanged)
    // Whether the view's timer runs: false while the desktop is hidden.
    Q_PROPERTY(bool ticking READ Ticking NOTIFY tickingChanged)

public:
    explicit CWallpaperScene(QQuickItem* parent = nullptr);
    ~CWallpaperScene() override;

    int Delay() const { return delay; }
    void SetDelay(int microseconds);
    bool Message() const { return message; }
    void SetMessage(bool shown);
    bool FrameRate() const { return frameRate; }
    void SetFrameRate(bool shown);
    QString Error() const { return error; }
    bool Ticking() const;

signals:
    void delayChanged();
    void messageChanged();
    void frameRateChanged();
    void errorChanged();
    void tickingChanged();

protected:
    void componentComplete() override;

private:
    void Start();
    void Stop();
    void Fail(const QString& cause);

    int delay = 50000;
    bool message = false;
    bool frameRate = false;
    QString error;
    std::unique_ptr<CQuickPlatform> platform;
    std::unique_ptr<CChildView> view;
};
