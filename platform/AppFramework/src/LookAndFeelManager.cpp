/*
 * Finds which languages have translation files, then switches language and theme at run time.
 * Apply() loads the style sheet and goes through SetLocale(), which swaps the Qt translators, so
 * observers hear of the locale first and of the theme second. The list of locales is built once in
 * the constructor, and later choices are checked against it.
 */
#include "kestrix/LookAndFeelManager.h"

#include <glog/logging.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <algorithm>

namespace Kestrix::App {

namespace {
const std::string BUILT_IN_LOCALE = "en_US";
const QString FOLVEX_MODULE = QStringLiteral("Folvex");

// What the dialogs need to be usable when a theme gives nothing: minimum sizes, and the spacing
// and headings of the shortcuts list.
const char* const FALLBACK_STYLE_SHEET =
    "#centralFrame { padding: 18px 20px 16px 16px; }\n"
    "#lockIconLabel { image: url(:/res/lock.png); min-width: 36px; min-height: 36px;"
    " margin-right: 14px; }\n"
    "#fileNameLabel { min-width: 240px; font-weight: bold; }\n"
    "#passwordLine { min-width: 240px; min-height: 24px; margin-top: 8px; }\n"
    "#buttonFrame { padding-top: 14px; }\n"
    "#acceptButton, #cancelButton { min-width: 84px; min-height: 24px; }\n"
    "#scrollArea { min-width: 560px; min-height: 480px; }\n"
    "#scrollAreaContent { min-width: 500px; padding: 6px 14px 14px 14px; }\n"
    "#scrollAreaContent QLabel { padding-top: 2px; padding-bottom: 2px; }\n"
    "#fileShortcutsTitleLabel, #textShortcutsTitleLabel, #tabsShortcutsTitleLabel,"
    " #zoomViewShortcutsTitleLabel, #pagesNavigationTitleLabel"
    " { font-weight: bold; padding-top: 12px; padding-bottom: 4px; }\n";

// Only a file that can't be opened gives the built-in sheet; an empty file gives an empty sheet.
std::string readStyleSheet(const ioPath& file) {
    QFile qss(QString::fromStdString(file.string()));
    if (!qss.open(QIODevice::ReadOnly)) {
        VLOG(30) << "No theme style sheet " << file.string() << "; the built-in one is used";
        return FALLBACK_STYLE_SHEET;
    }
    return qss.readAll().toStdString();
}
}  // namespace

// Records a starting locale but installs no translator, so texts stay in the built-in language
// until Apply() or SetLocale() is called.
LookAndFeelManager::LookAndFeelManager(const ioPath& resources, const std::string& /*themeKey*/,
                                       std::vector<std::string> modules,
                                       std::vector<std::string> languageFolders)
    : m_resources(resources), m_modules(std::move(modules)) {
    for (const std::string& folder : languageFolders)
        m_languageFolders.push_back(m_resources / folder);
    // Needs the folders filled in above, and fallbackLocale() in turn needs the list made here.
    findAvailableLocales();
    m_locale = fallbackLocale();
    m_styleSheet = FALLBACK_STYLE_SHEET;
}

LookAndFeelManager::~LookAndFeelManager() {
    removeTranslators();
}

void LookAndFeelManager::findAvailableLocales() {
    m_available = {BUILT_IN_LOCALE};
    for (const ioPath& folder : m_languageFolders) {
        for (const ioPath& file : folder.list()) {
            const QString name = QString::fromStdString(file.filename());
            if (!name.startsWith(FOLVEX_MODULE + '_') || !name.endsWith(".qm")) continue;
            // For "Folvex_de_DE.qm", mid(7) leaves "de_DE.qm" and dropping the last 3 characters
            // leaves "de_DE".
            const std::string locale = name.mid(FOLVEX_MODULE.size() + 1).chopped(3).toStdString();
            // The same locale may have a file in several folders but is listed once.
            if (std::find(m_available.begin(), m_available.end(), locale) == m_available.end())
                m_available.push_back(locale);
        }
    }
}

// Needs an exact match: a "de_AT" system with only "de_DE" available gets "en_US".
std::string LookAndFeelManager::fallbackLocale() const {
    const std::string system = QLocale::system().name().toStdString();
    const bool available =
        std::find(m_available.begin(), m_available.end(), system) != m_available.end();
    return available ? system : BUILT_IN_LOCALE;
}

void LookAndFeelManager::Apply(const std::string& locale, const std::string& theme) {
    m_theme = theme;
    m_styleSheet = readStyleSheet(m_resources / "themes" / theme / "style.qss");
    const bool available =
        std::find(m_available.begin(), m_available.end(), locale) != m_available.end();
    SetLocale(available ? locale : fallbackLocale());
    // A local copy, because an observer may call Apply() again from its handler and change
    // m_theme; the remaining observers of this round still get the same name.
    const std::string applied = m_theme;
    PerformForEachEventHandler([&](ILookAndFeelObserver* o) { o->OnThemeChanged(applied); });
}

void LookAndFeelManager::SetLocale(const std::string& locale) {
    // A refused locale leaves the current language and its translators in place and notifies
    // nobody.
    if (std::find(m_available.begin(), m_available.end(), locale) == m_available.end()) {
        LOG(WARNING) << "Interface language " << locale << " is not available";
        return;
    }
    m_locale = locale;
    // Old translators go first, since Qt would otherwise still consult them for texts the new
    // files lack. Switching to "en_US" installs none, which brings back the texts in the code.
    removeTranslators();
    installTranslators();
    const std::string applied = m_locale;
    PerformForEachEventHandler([&](ILookAndFeelObserver* o) { o->OnLocaleChanged(applied); });
}

void LookAndFeelManager::installTranslators() {
    // Qt needs an application object to install translators; without one, the locale is still
    // recorded and announced.
    if (m_locale == BUILT_IN_LOCALE || !QCoreApplication::instance()) return;
    for (const ioPath& folder : m_languageFolders) {
        for (const std::string& module : m_modules) {
            auto translator = std::make_unique<QTranslator>();
            const QString file = QString::fromStdString(module + "_" + m_locale);
            // A module without a loadable file in this folder is skipped, and the others still
            // load.
            if (!translator->load(file, QString::fromStdString(folder.string()))) continue;
            // Qt searches the translator installed last first, so later folders and modules win
            // when both translate a text. Qt keeps only the raw pointer, so m_translators has to
            // keep the object alive.
            QCoreApplication::installTranslator(translator.get());
            m_translators.push_back(std::move(translator));
        }
    }
}

void LookAndFeelManager::removeTranslators() {
    // Detaches each translator from Qt before clear() destroys it.
    for (const auto& translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
    m_translators.clear();
}

}  // namespace Kestrix::App
