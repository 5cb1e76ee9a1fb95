/*
 * Wraps the platform's INI and folder functions for the rest of the program, turning their
 * failures into message boxes or plain return values. Reads and writes go straight to the platform
 * layer on each call, and no content is kept here. The path tests and folder lookups show no box
 * and answer with IniFalse or "" instead.
 */
#include "app/IniHelpers.h"

#include <QFileInfo>

#include "platform/Folders.h"
#include "platform/Ini.h"
#include "platform/MsgBox.h"

namespace app {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

QString GetIniString(const QString& FileName, const QString& Section, const QString& Key,
                     const QString& Default) {
    platform::IniReadFailure failure;
    const QString value =
        platform::IniGetString(FileName, Section, Key, Default, platform::IniBufferSize, &failure);
    // Code 0 also covers a missing file, section or key, where the value is already Default.
    if (failure.code == 0) return value;
    platform::MsgBox(QStringLiteral("Sezione [") + Section + QStringLiteral("] nel File ") + FileName +
                         kCrLf + QStringLiteral("non esistente o di Formato non Valido.") + kCrLf + kCrLf +
                         QStringLiteral("Codice di errore = ") + QString::number(failure.code) + kCrLf +
                         failure.description,
                     QMessageBox::Ok, QStringLiteral(" Errore di Lettura in GetIniString"),
                     QMessageBox::Critical);
    // Default is not used after a read error: a caller that passes "0" gets "" and must cope with
    // it.
    return QStringLiteral("");
}

namespace {

// A refused write is reported as the application-defined error 1001, with
// the generic text that goes with such an error.
void ShowWriteFailure() {
    platform::MsgBox(QStringLiteral("Il Programma ha trovato una condizione inattesa.") + kCrLf + kCrLf +
                         QStringLiteral("Codice di errore = 1001") + kCrLf +
                         QStringLiteral("Application-defined or object-defined error"),
                     QMessageBox::Ok, QStringLiteral(" Errore di scrittura in SaveIniString"),
                     QMessageBox::Critical);
}

}  // namespace

IniBool SaveIniString(const QString& FileName, const QString& Section, const QString& Key,
                      const QString& Value) {
    if (platform::IniWriteString(FileName, Section, Key, Value)) return IniTrue;
    ShowWriteFailure();
    return IniFalse;
}

IniBool SaveIniStrings(const QString& FileName, const QList<platform::IniPair>& Pairs) {
    // The keys stand or fall together, so three pairs that fail give three boxes and one IniFalse.
    if (platform::IniWriteStrings(FileName, Pairs)) return IniTrue;
    // None of the keys was written: each says so, as its own write would have.
    for (qsizetype i = 0; i < Pairs.size(); ++i) ShowWriteFailure();
    return IniFalse;
}

IniBool FileExists(const QString& Path) {
    // An empty path or one with an embedded NUL cannot name a file, so it is answered before the
    // file system is asked.
    if (Path.isEmpty() || Path.contains(QChar(0))) return IniFalse;
    // QFileInfo follows links: a link to a file counts as a file, a broken link as missing.
    const QFileInfo info(Path);
    return info.exists() && !info.isDir() ? IniTrue : IniFalse;
}

IniBool FolderExists(const QString& Path) {
    if (Path.isEmpty() || Path.contains(QChar(0))) return IniFalse;
    return QFileInfo(Path).isDir() ? IniTrue : IniFalse;
}

QString GetSpecialFolderPath(std::int32_t FolderId) {
    if (FolderId == CSIDL_COMMON_APPDATA) return platform::UserDataFolder();
    return QStringLiteral("");
}

QString GetCommonAppDataFolder() {
    const QString path = GetSpecialFolderPath(CSIDL_COMMON_APPDATA);
    // The view points into path, which must stay alive until toString() makes the copy. Blanks go
    // before the slash is tested, so " /data/ " gives "/data".
    QStringView folder(path);
    while (folder.startsWith(u' ')) folder = folder.mid(1);
    while (folder.endsWith(u' ')) folder.chop(1);
    // Only one slash goes: "/data//" keeps one, and "/" becomes "".
    if (folder.endsWith(u'/')) folder.chop(1);
    return folder.toString();
}

}  // namespace app
