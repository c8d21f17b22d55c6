/*
 * Carries every database operation from SQL text to its result. Guard brackets the operation: it
 * turns the host timer off, takes the named lock when asked, ends the wait pointer and refuses
 * work asked for during a repaint. Translate rewrites Jet spellings, then Prepare, Bind and Run or
 * Snapshot take a statement through its placeholders to its end or its rows. Bind, Run and
 * Snapshot finalise the statement they are given, while the Kept variants leave it prepared for
 * the next use. Each engine refusal becomes a dao::Failure with a cause for the user, and
 * AddFunctions puts the RowHash aggregate on a connection.
 */
#include "DaoInternals.h"

#include <QRegularExpression>
#include <cerrno>
#include <vector>

#include "AppInfo.h"
#include "ClsLogging.h"
#include "ErrorText.h"
#include "EventYield.h"
#include "IHostWindow.h"
#include "RowHash.h"
#include "SharedObjects.h"

namespace dao {

// Remembers whether the host's timer was on and switches it off, so no timer fires between the
// operation's steps. Without a host nothing changes and m_timerWas stays false.
Guard::Guard() {
    if (IHostWindow* host = SharedObjects::Host()) {
        m_timerWas = host->TimerEnabled();
        host->SetTimerEnabled(false);
    }
}

Guard::Guard(const char* proc) : Guard() {
    // The delegated constructor has already turned the timer off, so the destructor puts it back
    // whether or not the operation is refused.
    m_refused = EventYield::Running();
    if (m_refused)
        SharedObjects::Log().LogMsg(err::InProc(QString("ClsDAO.") + proc, err::InvalidCall, 1,
                                                "Asked for while the windows repaint"));
}

namespace {
// Lets ShowWait and EndWait pair up: repeated ShowWait calls show the pointer once, and EndWait
// takes it back once.
bool waitShown = false;  // the host shows the wait now
}  // namespace

void ShowWait() {
    if (waitShown) return;
    IHostWindow* host = SharedObjects::Host();
    if (!host) return;
    waitShown = true;
    host->ShowWaiting(true);
}

void EndWait() {
    if (!waitShown) return;
    waitShown = false;
    if (IHostWindow* host = SharedObjects::Host()) host->ShowWaiting(false);
}

// Runs on every way out of an operation, including a refusal or a failure. The pointer goes first,
// then the lock, then the timer is put back as it was.
Guard::~Guard() {
    EndWait();
    m_lock.DeleteMutex();
    if (IHostWindow* host = SharedObjects::Host()) host->SetTimerEnabled(m_timerWas);
}

bool Guard::Lock(const QString& suffix, int waitMs) {
    // The name and the wait are kept even when the lock is not had, so LockTimeout can report
    // them.
    m_lockName = plat::AppExeName() + suffix;
    m_lockWaitMs = waitMs;
    // A refused guard never asks for the lock, so the refusal also shows as false here.
    return !m_refused && m_lock.GetMutex(m_lockName, true, waitMs);
}

dao::Failure Guard::LockTimeout(int line) const {
    return {err::DbLocked, line,
            QString("The lock %1 was not had within %2 ms")
                .arg(m_lockName, QString::number(m_lockWaitMs))};
}

namespace {
// The end of the quoted part that begins at i ('text', "name" or [name]), or the text's
// end when it is not closed. Doubled quotes stand for one inside the quotes.
qsizetype quotedEnd(const QString& sql, qsizetype i) {
    // Brackets close with ']' and have no doubling. For "'it''s' x" from 0, the quote at 3 is
    // followed by another and is skipped, the one at 6 closes, and 7 is returned.
    const QChar close = sql[i] == '[' ? QChar(']') : sql[i];
    for (qsizetype j = i + 1; j < sql.size(); ++j) {
        if (sql[j] != close) continue;
        if (close != ']' && j + 1 < sql.size() && sql[j + 1] == close) {
            ++j;
            continue;
        }
        return j + 1;
    }
    // An unclosed quote swallows the rest of the text, so no '+' inside it is ever rewritten.
    return sql.size();
}

// Jet joins texts with "+"; SQLite adds them as numbers (a name + '' gives 0). A "+" with
// a text literal on either side is Jet's join, which "||" is in SQLite (a Null operand
// gives Null in both). Other "+" signs add numbers and stay; quoted text is never read.
QString joinTexts(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 8);
    bool afterText = false;  // the last thing outside blanks was a text literal
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql[i];
        if (c == '\'' || c == '"' || c == '[') {
            const qsizetype end = quotedEnd(sql, i);
            out += QStringView(sql).mid(i, end - i);
            // Only a single-quoted part is a text literal; "name" and [name] are names, so they
            // clear the flag.
            afterText = c == '\'';
            i = end;
        } else if (c.isSpace()) {
            out += c;
            ++i;
        } else if (c == '+') {
            qsizetype next = i + 1;
            while (next < sql.size() && sql[next].isSpace()) ++next;
            const bool beforeText = next < sql.size() && sql[next] == '\'';
            out += afterText || beforeText ? QStringLiteral("||") : QStringLiteral("+");
            afterText = false;
            ++i;
        } else {
            // Any other character, such as ')', clears the flag, so in "('a') + 1" the '+' stays
            // an addition.
            out += c;
            afterText = false;
            ++i;
        }
    }
    return out;
}
}  // namespace

// Both captured words are put back as written, so only the star goes: "DELETE * FROM t" becomes
// "DELETE FROM t". The '^' anchors the match to the start of the text.
QString Translate(const QString& sql) {
    // Jet accepts "delete * from"; SQLite wants "delete from".
    static const QRegularExpression deleteStar("^(\\s*delete)\\s+\\*\\s+(from\\b)",
                                               QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    out.replace(deleteStar, "\\1 \\2");
    // Text without a '+' skips the character-by-character pass.
    if (out.contains('+')) out = joinTexts(out);
    return out;
}

err::DbCause CauseOf(int extendedRc, int systemErrno) {
    // The low byte of an extended code is its primary code, so SQLITE_IOERR_WRITE (778) is handled
    // as SQLITE_IOERR (10).
    switch (extendedRc & 0xff) {
        case SQLITE_FULL:
            return err::DbCause::DiskFull;
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:  // the journal beside the file cannot be made
            // A file-size limit leaves no room, as a full disk does.
            if (systemErrno == ENOSPC || systemErrno == EDQUOT || systemErrno == EFBIG)
                return err::DbCause::DiskFull;
            return err::DbCause::NotWritable;
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return err::DbCause::NotWritable;
        default:
            // Every other code, SQLITE_BUSY among them, is reported as Busy.
            return err::DbCause::Busy;
    }
}

dao::Failure EngineFailure(sqlite3* db, int rc, int line) {
    dao::Failure f;
    // The number is the primary code added to DbGeneric; SQLITE_BUSY (5) gives 3005.
    f.number = err::DbGeneric + (rc & 0xff);
    f.line = line;
    f.description = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString(sqlite3_errstr(rc));
    // Without a connection there is no system error to ask for, so 0 stands for none.
    f.cause = CauseOf(db ? sqlite3_extended_errcode(db) : rc, db ? sqlite3_system_errno(db) : 0);
    return f;
}

namespace {
// True when only blanks, semicolons and comments are left.
bool onlyTrailing(const char* tail) {
    // A null tail counts as nothing left.
    for (const char* p = tail; p && *p;) {
        if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == ';') {
            ++p;
        } else if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n') ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char* end = strstr(p + 2, "*/");
            // An unclosed block comment runs to the end of the text, so it counts as trailing.
            if (!end) return true;
            p = end + 2;
        } else {
            return false;
        }
    }
    return true;
}
}  // namespace

sqlite3_stmt* Prepare(sqlite3* db, const QString& sql, Kind kind, dao::Failure& f, int line) {
    if (!db) {
        f = {err::DbNotOpen, line, "The database is not open"};
        return nullptr;
    }
    const QByteArray text = Translate(sql).toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    const int rc =
        sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()) + 1, &st, &tail);
    if (rc != SQLITE_OK) {
        f = EngineFailure(db, rc, line);
        return nullptr;
    }
    QString refusal;
    // The engine gives no statement when the text held only blanks or comments.
    if (!st) {
        refusal = "The statement is empty";
    } else if (!onlyTrailing(tail)) {
        refusal = "Only one statement may be run at a time";
    } else if (kind == Kind::Read &&
               (!sqlite3_stmt_readonly(st) || sqlite3_column_count(st) == 0)) {
        refusal = "A query must only read";
    } else if (kind == Kind::Write && sqlite3_stmt_readonly(st)) {
        // A read-only statement such as a SELECT is refused where a write is wanted.
        refusal = "An action statement must write";
    }
    if (!refusal.isEmpty()) {
        // Finalised here, so the caller gets nothing it would have to release.
        sqlite3_finalize(st);
        f = {err::DbSyntax, line, refusal};
        return nullptr;
    }
    return st;
}

bool Bind(sqlite3* db, sqlite3_stmt* st, const SqlValues& values, dao::Failure& f, int line) {
    if (BindKept(db, st, values, f, line)) return true;
    sqlite3_finalize(st);
    return false;
}

bool BindKept(sqlite3* db, sqlite3_stmt* st, const SqlValues& values, dao::Failure& f, int line) {
    const int wanted = sqlite3_bind_parameter_count(st);
    // The counts are checked before anything is bound, so "? , ?" with three values binds none.
    if (wanted != static_cast<int>(values.size())) {
        f = {err::DbSyntax, line,
             QString("The statement has %1 placeholder(s) but %2 value(s) were given")
                 .arg(wanted)
                 .arg(values.size())};
        return false;
    }
    // Placeholders are numbered from 1 and values from 0.
    for (int i = 1; i <= wanted; ++i) {
        const SqlValue& v = values[static_cast<size_t>(i - 1)];
        int rc;
        if (const int64_t* n = v.integer()) {
            rc = sqlite3_bind_int64(st, i, *n);
        } else if (const double* d = v.real()) {
            rc = sqlite3_bind_double(st, i, *d);
        } else if (const QString* t = v.text()) {
            // A text is never Null: an empty one binds a zero-length text.
            const QByteArray utf8 = t->toUtf8();
            // SQLITE_TRANSIENT makes the engine copy the bytes, because utf8 is gone at the end of
            // this block.
            rc = sqlite3_bind_text64(st, i, utf8.isNull() ? "" : utf8.constData(),
                                     static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
        } else {
            // A value that is neither integer, real nor text binds Null.
            rc = sqlite3_bind_null(st, i);
        }
        if (rc != SQLITE_OK) {
            f = EngineFailure(db, rc, line);
            return false;
        }
    }
    return true;
}

sqlite3_stmt* PrepareBound(sqlite3* db, const QString& sql, const SqlValues& values, Kind kind,
                           dao::Failure& f, int line) {
    sqlite3_stmt* st = Prepare(db, sql, kind, f, line);
    // When Bind fails it has already finalised the statement, so nothing is leaked here.
    return st && Bind(db, st, values, f, line) ? st : nullptr;
}

bool Run(sqlite3* db, sqlite3_stmt* st, dao::Failure& f, int line) {
    // The statement is finalised whether the run succeeded or not.
    const bool ok = RunKept(db, st, f, line);
    sqlite3_finalize(st);
    return ok;
}

bool RunKept(sqlite3* db, sqlite3_stmt* st, dao::Failure& f, int line) {
    int rc;
    // Any rows the statement gives are stepped past unread.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) f = EngineFailure(db, rc, line);  // before the reset clears it
    // After the reset the statement can run again with the values still bound, unless they are
    // bound anew.
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
}

std::unique_ptr<ClsRecordset> Snapshot(sqlite3* db, sqlite3_stmt* st, dao::Failure& f, int line) {
    // The column names are read once, before the first step.
    const int columns = sqlite3_column_count(st);
    QStringList names;
    names.reserve(columns);
    for (int c = 0; c < columns; ++c) names << QString::fromUtf8(sqlite3_column_name(st, c));
    auto rs = std::make_unique<ClsRecordset>(std::move(names));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        rs->AddRow();
        for (int c = 0; c < columns; ++c) {
            // One call for the column, then plain reads of its value: the connection is
            // used by this thread only.
            sqlite3_value* v = sqlite3_column_value(st, c);
            switch (sqlite3_value_type(v)) {
                case SQLITE_INTEGER:
                    rs->AddInteger(sqlite3_value_int64(v));
                    break;
                case SQLITE_FLOAT:
                    rs->AddDouble(sqlite3_value_double(v));
                    break;
                case SQLITE_NULL:
                    rs->AddNull();
                    break;
                // Text and blobs both land here and are read as text, with their length in bytes.
                default: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
                    rs->AddText(text, sqlite3_value_bytes(v));
                }
            }
        }
    }
    // Finalised in both outcomes; on a failure the rows read so far go with the snapshot.
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        f = EngineFailure(db, rc, line);
        return nullptr;
    }
    return rs;
}

bool Exec(sqlite3* db, const char* sql, dao::Failure& f, int line) {
    if (!db) {
        f = {err::DbNotOpen, line, "The database is not open"};
        return false;
    }
    // Unlike Prepare, sqlite3_exec runs every statement in the text.
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        f = EngineFailure(db, rc, line);
        return false;
    }
    return true;
}

namespace {
// A value as a number, the way a query reader's DbValue::toLong() reads it, so that the
// hash taken in the engine equals the one a reader takes over the same rows.
int64_t asNumber(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return sqlite3_value_int64(v);
        case SQLITE_FLOAT:
            // Floats and texts go through DbValue, so they round and parse the way a reader's
            // toLong() does.
            return DbValue(sqlite3_value_double(v)).toLong();
        case SQLITE_NULL:
            // Null counts as 0, as it does for a reader.
            return 0;
        default:
            return DbValue(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                             sqlite3_value_bytes(v)))
                .toLong();
    }
}

struct RowHashState {
    bool started;  // the engine hands out zeroed memory
    RowHash hash;
};

void rowHashStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    constexpr int kMaxValues = 32;
    // The values are gathered in a fixed array of 32, so more arguments are refused before any of
    // them is read.
    if (argc > kMaxValues) {
        sqlite3_result_error(ctx, "RowHash takes at most 32 values", -1);
        return;
    }
    // The first call of a group allocates the state, and later calls return that same block.
    auto* state = static_cast<RowHashState*>(sqlite3_aggregate_context(ctx, sizeof(RowHashState)));
    if (!state) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (!state->started) {
        // The engine's memory holds no constructed object, so the hash is built in place once and
        // marked started.
        new (&state->hash) RowHash;
        state->started = true;
    }
    int64_t values[kMaxValues];
    for (int i = 0; i < argc; ++i) values[i] = asNumber(argv[i]);
    state->hash.Add(values, argc);
}

void rowHashFinal(sqlite3_context* ctx) {
    // Size 0 allocates nothing: the state is null when no row reached the step. An empty set then
    // gives the value of a fresh hash.
    auto* state = static_cast<RowHashState*>(sqlite3_aggregate_context(ctx, 0));
    sqlite3_result_int(ctx, state && state->started ? state->hash.Value() : RowHash().Value());
}
}  // namespace

bool AddFunctions(sqlite3* db) {
    // -1 lets the function take any number of arguments. The deterministic flag tells the engine
    // that the same rows always give the same result.
    return sqlite3_create_function_v2(db, "RowHash", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                      nullptr, nullptr, rowHashStep, rowHashFinal,
                                      nullptr) == SQLITE_OK;
}

}  // namespace dao
