#pragma once
#include "ClsGroupMember.h"

// One resource (a row of tblResources), the person or thing that is booked. Writing
// GroupId loads that group and resets the durations to its defaults; the load's outcome
// comes back (a group that could not be read gives the defaults of none).
class ClsResource : public ClsGroupMember {
public:
    ClsResource();

    int32_t ResourceId() const { return m_id; }
    QString ResourceName() const { return m_name; }
    Loaded setGroupId(int32_t v);
    void setResourceId(int32_t v) { m_id = v; }
    void setResourceName(const QString& v) { m_name = v; }

    // The rules for a resource's name, held alike by the resource editor and by group
    // templates: the name stored is the text typed or read without blanks at either end;
    // it is not empty; and it differs from every other of its group in more than the case
    // of the letters A to Z and blanks at either end, as the program compares names
    // (SameNameInGroup, plat::NameKey).
    static QString NameAsStored(const QString& text) { return text.trimmed(); }
    // Why a name as stored can be no resource's, as a clause ("a resource needs a name");
    // none when it can be one.
    static std::optional<QString> NameFault(const QString& stored);

protected:
    bool copyRow(const ClsRecordset& rs, QString& failedColumn) override;
    QStringList saveColumns() const override;
    SqlValues saveValues() const override;
};
