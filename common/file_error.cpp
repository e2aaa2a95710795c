/*
 * Maps error numbers to fixed German sentences through one switch, where codes that mean the same
 * to the user share a case. It works from its argument and does not read errno, so a caller must
 * pass the value before another call overwrites it.
 */
#include "common/file_error.h"

#include <cerrno>

namespace fa3 {

std::string FileErrorText(int err) {
  switch (err) {
    case ENOENT:
      return "Die Datei oder der Ordner existiert nicht.";
    case EACCES:
    case EPERM:
      return "Sie haben keine Berechtigung dafür.";
    case EISDIR:
      return "Das ist ein Ordner, keine Datei.";
    case ENOTDIR:
      return "Ein Teil des Pfades ist kein Ordner.";
    case ENOSPC:
      return "Der Datenträger ist voll.";
    case EDQUOT:
      return "Ihr Speicherplatz-Kontingent ist erschöpft.";
    case EROFS:
      return "Der Datenträger ist schreibgeschützt.";
    case ELOOP:
      return "Der Pfad enthält zu viele symbolische Verknüpfungen.";
    case ENAMETOOLONG:
      return "Der Name ist zu lang.";
    case EIO:
      return "Beim Zugriff auf den Datenträger ist ein Fehler aufgetreten.";
    case EMFILE:
    case ENFILE:
      return "Es sind zu viele Dateien geöffnet.";
    case EFBIG:
      return "Die Datei wird zu groß.";
    case EBUSY:
    case ETXTBSY:
      return "Die Datei wird gerade benutzt.";
    case EXDEV:
      return "Die Datei liegt auf einem anderen Datenträger.";
    // An unlisted number stays visible in the message, so the cause can still be looked up: 9999
    // gives "Systemfehler 9999."
    default:
      return "Systemfehler " + std::to_string(err) + ".";
  }
}

}  // namespace fa3
