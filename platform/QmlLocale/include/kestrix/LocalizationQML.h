#pragma once

#include <kestrix/ILookAndFeelManager.h>

#include <QObject>
#include <memory>

namespace Kestrix::App {

// Lets QML follow the interface language: QML appends `localeChanged` (always "") to every
// translated text, so each binding is re-evaluated when the language changes.
class LocalizationQML : public QObject, public ILookAndFeelObserver {
    Q_OBJECT
    Q_PROPERTY(QString localeChanged READ localeChanged NOTIFY languageChanged)
    Q_PROPERTY(QString currentLocale READ currentLocale NOTIFY languageChanged)
public:
    explicit LocalizationQML(std::shared_ptr<ILookAndFeelManager> lookAndFeel,
                             QObject* parent = nullptr);
    ~LocalizationQML() override;

    QString localeChanged() const { return {}; }
    QString currentLocale() const;

    void OnLocaleChanged(const std::string& locale) override;
    void OnThemeChanged(const std::string& theme) override;

signals:
    void languageChanged();

private:
    std::shared_ptr<ILookAndFeelManager> m_lookAndFeel;
};

}  // namespace Kestrix::App
