#pragma once
// The interface language. The program's own texts are Chinese; Qt's texts
// (standard dialogs, message-box buttons, the text boxes' context menus)
// follow the translation installed here, whatever the desktop's language.

class QCoreApplication;

// Installs Qt's Chinese translation into app and makes Chinese the default
// locale. Returns false when the translation files are not installed; Qt's
// texts then stay English.
bool InstallChineseInterface(QCoreApplication& app);
