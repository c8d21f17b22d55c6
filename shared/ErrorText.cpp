/*
 * Turns a database cause into the user's wording, and writes a record class's error line and its
 * statement to the shared daily log.
 */
#include "ErrorText.h"

#include "ClsLogging.h"
#include "SharedObjects.h"

namespace err {

QString DbNotWritten(DbCause cause) {
    switch (cause) {
        case DbCause::DiskFull:
            return "The disk of the database is full";
        case DbCause::NotWritable:
            return "The database cannot be written";
        case DbCause::Busy:
            break;
    }
    // Busy ends here, as would any value outside the three.
    return "The database is busy or cannot be written";
}

void LogRecordError(const QString& where, int number, int line, const QString& desc,
                    const QString& sql) {
    SharedObjects::Log().LogMsg(OnLine(where, number, line, desc));
    // A null string means no statement; an empty but non-null one still logs "SqlStr = ".
    if (!sql.isNull()) SharedObjects::Log().LogMsg("SqlStr = " + sql);
}

}  // namespace err
