#pragma once
#include <QString>
#include <cstdint>
#include <optional>

#include "Loaded.h"
#include "Saved.h"

// One resource group (a row of tblGroups): its working day and slot length. Also writes
// groups to and reads them from the template file "Groups.ini" in the program folder.
class ClsGroup {
public:
    ClsGroup() { InitBfr(); }

    int16_t DayEnd() const { return m_dayEnd; }
    int16_t DayStart() const { return m_dayStart; }
    int32_t GroupId() const { return m_groupId; }
    QString GroupName() const { return m_groupName; }
    int16_t Interval() const { return m_interval; }
    void setDayEnd(int16_t v) { m_dayEnd = v; }
    void setDayStart(int16_t v) { m_dayStart = v; }
    void setGroupName(const QString& v) { m_groupName = v; }
    void setInterval(int16_t v) { m_interval = v; }

    // Deletes the group with its resources, appointment types, their bookings and its
    // customer links, then every customer left in no group; resets the buffer.
    // False when the database did not take the cascade: nothing was deleted.
    bool Delete(int32_t groupId);
    void InitBfr();
    Loaded Load(int32_t groupId);
    // Id of the row written, 0 when nothing was (also for a slot length of 0 or less).
    int32_t Save();
    // The rules for a group's name, held alike by the group editor and by group templates
    // (whose section is the group's name): the name stored is the text typed or read
    // without blanks at either end; it is not empty; and it differs from every other
    // group's in more than the case of the letters A to Z, as the program compares names
    // (OtherOfName, plat::NameKey).
    static QString NameAsStored(const QString& text) { return text.trimmed(); }
    // Why a name as stored can be no group's, as a clause ("a group needs a name"); none
    // when it can be one.
    static std::optional<QString> NameFault(const QString& stored);
    // The name of another group than this record's that is name as the program compares
    // names, as stored; empty when there is none; none when the names could not be read.
    [[nodiscard]] std::optional<QString> OtherOfName(const QString& name) const;
    // How many bookings of the stored group lie within its stored working day but outside
    // this record's day (they start before DayStart or end after DayEnd): those a Save
    // would take off the chart. 0 for a new group; none when they cannot be counted.
    [[nodiscard]] std::optional<int32_t> BookingsLeftOutside() const;
    // What LoadTemplate came to.
    struct [[nodiscard]] TemplateLoad {
        enum Outcome {
            Made,        // the group and every resource of the template are stored
            Refused,     // the template cannot be read whole, or holds a value no editor
                         // allows: why says which, naming the key and the value
            NotWritten,  // the database did not take it
        };
        Outcome outcome;
        QString why;  // for Refused, as the user reads it
    };
    // A new group and its resources from the template file's section of that name, left
    // in this record, named "<the name as stored> [<its id>]". The name and the whole
    // section are read and checked first: UTF-8 text, the editors' limits, a name for
    // every resource the count promises, names under the editors' rules (NameAsStored,
    // ClsResource). Then it is written in one transaction:
    // unless it is Made, nothing of the template is stored, and this record and the
    // shared resource record are as they were.
    TemplateLoad LoadTemplate(const QString& templateName);
    // What SaveTemplate came to.
    struct [[nodiscard]] TemplateSave {
        enum Outcome {
            Written,  // the whole section is in the file
            Gone,     // there is no such group (deleted elsewhere): nothing was written
            Refused,  // LoadTemplate would refuse it, or another group has its section:
                      // why says which, naming the key and the value or the other group
            Failed,   // failed says what (NotRead, NotWritten)
        };
        Outcome outcome;
        QString why;                 // for Refused, as the user reads it
        Saved failed = Saved::Done;  // for Failed, as ModMain::NotDone tells it
    };
    // The group and its resources as a section of the template file, named as the group
    // (NameAsStored), replacing the whole section; "Group saved!" tells the user once it is
    // written whole. What is about to be written is first checked as LoadTemplate checks
    // it, and the group must be the only one of its name: a template that could not be
    // loaded, or that would replace another group's, is refused. Unless Written, the file
    // is as it was, and the caller tells why. A group that is not there saves nothing and
    // says nothing (Gone).
    TemplateSave SaveTemplate(int32_t groupId);

    static QString TemplateFile();
    static constexpr int16_t kDefaultInterval = 5;  // minutes

private:
    int32_t m_groupId = 0;
    int16_t m_dayStart = 0;   // minutes since midnight
    int16_t m_dayEnd = 1440;  // minutes since midnight
    int16_t m_interval = kDefaultInterval;
    QString m_groupName;
};
