// Qt's own texts (the standard buttons 是/否/确定/取消 of the message boxes,
// the file dialogs) in Chinese, like every caption of the window.
#pragma once

#include <QString>

class QCoreApplication;
class QTranslator;

namespace aec {

// Loads Qt's Simplified Chinese catalogue for its own texts from Qt's
// translations folder (Debian: qt6-translations-l10n) and installs it on
// `app`, whatever the system's language: the window speaks Chinese only,
// and English buttons under Chinese questions would read as a mix. Returns
// the installed translator (owned by `app`), or null when the catalogue is
// not there; Qt's English texts stay then.
QTranslator* InstallQtTranslations(QCoreApplication& app);

// Where the catalogue is looked for.
QString QtTranslationsFolder();

}  // namespace aec
