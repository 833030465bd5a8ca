// The wallpaper's QML package as Plasma reads it: every setting of main.xml
// has a cfg_ property on config.qml (Plasma loads and saves the page through
// them, by name) and reaches the scene through main.qml's
// wallpaper.configuration; the page shows what it is given and gives back
// what is changed on it.

#include "QtLoop.h"
#include "WallpaperScene.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QQuickItem>
#include <QRegularExpression>
#include <QVariant>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

const QString kPackage = QStringLiteral(ZENTHAR_PLASMA_PACKAGE);

// The settings main.xml declares: name, type and default.
struct Setting {
    QString name;
    QString type;
    QString value;
};

std::vector<Setting> Settings()
{
    QFile file(kPackage + "/contents/config/main.xml");
    std::vector<Setting> settings;
    if (!file.open(QIODevice::ReadOnly))
        return settings;
    const QString text = QString::fromUtf8(file.readAll());
    const QRegularExpression entry(
        R"re(<entry name="(\w+)" type="(\w+)">.*?<default>([^<]*)</default>)re",
        QRegularExpression::DotMatchesEverythingOption);
    for (auto match = entry.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        settings.push_back({found.captured(1), found.captured(2), found.captured(3)});
    }
    return settings;
}

// A value of the setting's type, other than its default.
QVariant Other(const Setting& setting)
{
    if (setting.type == "Bool")
        return setting.value != "true";
    return setting.value.toInt() == 30000 ? 40000 : 30000;
}

QVariant Default(const Setting& setting)
{
    if (setting.type == "Bool")
        return setting.value == "true";
    return setting.value.toInt();
}

// The scene's property that a setting drives.
const char* SceneProperty(const QString& setting)
{
    if (setting == "Delay")
        return "delay";
    if (setting == "Message")
        return "message";
    if (setting == "FrameRate")
        return "frameRate";
    return nullptr;
}

TEST(WallpaperPackageGuiTest, MainXmlDeclaresTheThreeSettings)
{
    std::vector<QString> names;
    for (const Setting& setting : Settings())
        names.push_back(setting.name);
    EXPECT_EQ(names, (std::vector<QString>{"Delay", "Message", "FrameRate"}));
}

TEST(WallpaperPackageGuiTest, SettingsPageLoadsAndGivesBackWhatIsChangedOnIt)
{
    QQmlEngine engine;
    QQmlComponent component(&engine, QUrl::fromLocalFile(kPackage + "/contents/ui/config.qml"));
    const std::unique_ptr<QObject> page(component.create());
    ASSERT_NE(page, nullptr) << component.errorString().toStdString();
    for (const Setting& setting : Settings()) {
        const std::string property = "cfg_" + setting.name.toStdString();
        ASSERT_TRUE(page->property(property.c_str()).isValid()) << "the page has no " << property;
        const QVariant other = Other(setting);
        ASSERT_TRUE(page->setProperty(property.c_str(), other));
        EXPECT_EQ(page->property(property.c_str()), other) << property;
    }
}

TEST(WallpaperPackageGuiTest, EverySettingReachesTheScene)
{
    QQmlEngine engine;
    QQmlPropertyMap configuration;
    const std::vector<Setting> settings = Settings();
    ASSERT_FALSE(settings.empty());
    for (const Setting& setting : settings)
        configuration.insert(setting.name, Default(setting));
    // Plasma's wallpaper object, as main.qml sees it.
    QQmlPropertyMap wallpaper;
    wallpaper.insert("configuration", QVariant::fromValue<QObject*>(&configuration));
    engine.rootContext()->setContextProperty("wallpaper", &wallpaper);
    QQmlComponent component(&engine, QUrl::fromLocalFile(kPackage + "/contents/ui/main.qml"));
    const std::unique_ptr<QObject> root(component.create());
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    auto* scene = root->findChild<CWallpaperScene*>("zentharScene");
    ASSERT_NE(scene, nullptr);
    for (const Setting& setting : settings) {
        const char* property = SceneProperty(setting.name);
        ASSERT_NE(property, nullptr) << "no scene property for " << setting.name.toStdString();
        EXPECT_EQ(scene->property(property), Default(setting)) << property;
        configuration.insert(setting.name, Other(setting));
        EXPECT_TRUE(Await(2s, [&] { return scene->property(property) == Other(setting); }))
            << property << " does not follow the setting";
    }
}

} // namespace
