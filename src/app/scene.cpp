/*
 * Sets up the app's data directory and builds the QML scene inside a native window. The
 * constructor passes the settings on, installs the translator and loads the scene, in that order,
 * because the scene's texts go through the translator while it loads. Start then runs the launch
 * task on the Main object that the loading produced.
 */
#include "app/scene.h"

#include "app/main.h"
#include "app/settings.h"
#include "engine/core/files.h"
#include "engine/core/localization.h"
#include "engine/core/preferences.h"
#include "engine/platform/store_review.h"
#include "net/network.h"

bool OpenDataDirectory(const QString& path) {
    // The directory comes first because DataPath serves the log and the preferences; if either
    // step fails, the preferences are not loaded.
    if (!SetDataDirectory(path) || !OpenLogFile(DataPath("Player.log"))) return false;
    Preferences::Load(DataPath("preferences.json"),
                      {{Network::CLIENT_ID_KEY, Network::IsClientID}, {Network::ACCOUNT_ID_KEY, Network::IsAccountID}});
    return true;
}

QString Scene::TermTranslator::translate(const char* context, const char* term, const char*, int) const {
    if (context) return {};  // One of Qt's own texts.
    if (!Localization::HasTerm(term)) qWarning("The term %s has no text", term);
    return Tr(term);
}

Scene::Scene() {
    Main::baseUrl = Settings::Current().serviceUrl;
    StoreReview::storePage = Settings::Current().storeAddress.trimmed();
    QCoreApplication::installTranslator(&translator);
    // Captures this, so the destructor has to clear it again. Retranslating makes the bindings
    // that use translated texts evaluate anew.
    Localization::onLanguageChanged = [this] {
        engine.setUiLanguage(Localization::Language());
        engine.retranslate();
    };
    engine.setUiLanguage(Localization::Language());
    engine.addImportPath(":/qt/qml");

    QQmlComponent component(&engine, QUrl("qrc:/qt/qml/Interlock/Scene.qml"));
    if (!component.isReady()) throw std::runtime_error(component.errorString().toStdString());
    main.reset(qobject_cast<Main*>(
        component.createWithInitialProperties({{"parent", QVariant::fromValue(window.contentItem())}})));
    // The cast also gives null when the root object is not a Main.
    if (!main) throw std::runtime_error(component.errorString().toStdString());

    window.setTitle(Tr("General/app_name"));
    window.setColor(main->property("backdrop").value<QColor>());
}

Scene::~Scene() {
    // Runs before the members are destroyed, so components hear of the quit while the engine and
    // the window still exist. Main is declared last and therefore goes first, ahead of the engine
    // that made it.
    Component::QuitAll();
    Localization::onLanguageChanged = nullptr;
}

void Scene::Start() { main->StartTask(main->Launch()); }
