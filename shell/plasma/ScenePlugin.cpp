// The QML module the wallpaper's package imports: the scene as an item.

#include "WallpaperScene.h"

#include <QQmlExtensionPlugin>
#include <qqml.h>

class CScenePlugin : public QQmlExtensionPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    void registerTypes(const char* uri) override
    {
        qmlRegisterType<CWallpaperScene>(uri, 1, 0, "Scene");
    }
};

#include "ScenePlugin.moc"
