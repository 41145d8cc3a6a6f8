/*
 * Passes language changes from the look-and-feel manager on to QML, observing the manager for as
 * long as the object lives.
 */
#include "kestrix/LocalizationQML.h"

namespace Kestrix::App {

LocalizationQML::LocalizationQML(std::shared_ptr<ILookAndFeelManager> lookAndFeel, QObject* parent)
    : QObject(parent), m_lookAndFeel(std::move(lookAndFeel)) {
    if (m_lookAndFeel) m_lookAndFeel->RegisterEventHandler(this);
}

LocalizationQML::~LocalizationQML() {
    // The manager was given a plain pointer, which must be withdrawn before the object is gone.
    if (m_lookAndFeel) m_lookAndFeel->UnregisterEventHandler(this);
}

QString LocalizationQML::currentLocale() const {
    return m_lookAndFeel ? QString::fromStdString(m_lookAndFeel->GetCurrentLocale()) : QString();
}

void LocalizationQML::OnLocaleChanged(const std::string& /*locale*/) {
    // Both properties share this signal, so QML rereads them together.
    emit languageChanged();
}

void LocalizationQML::OnThemeChanged(const std::string& /*theme*/) {}

}  // namespace Kestrix::App
