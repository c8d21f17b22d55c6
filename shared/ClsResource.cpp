/*
 * Maps a resource to the columns of its table for the group-member base. copyRow fills the fields
 * from a row that has been read. saveColumns and saveValues give the columns to write and their
 * values, position by position. setGroupId loads the group and takes the resource's durations from
 * it.
 */
#include "ClsResource.h"

#include "ClsRecordset.h"

ClsResource::ClsResource()
    : ClsGroupMember({"ClsResource", "tblResources", "ResourceId", "ResourceName"}) {
    InitBfr();
}

std::optional<QString> ClsResource::NameFault(const QString& stored) {
    // Nothing to tell it by on the chart, in the editor's list or a report.
    if (stored.isEmpty()) return QString("a resource needs a name");
    return std::nullopt;
}

Loaded ClsResource::setGroupId(int32_t v) {
    const Loaded loaded = group().Load(v);
    // The id is kept even when the load fails, so the durations below come from whatever group()
    // then holds.
    m_groupId = v;
    m_minTime = group().Interval();
    // The longest time is the length of the group's day, narrowed to 16 bits. For example, a day
    // from 480 to 1080 gives 600.
    m_maxTime = static_cast<int16_t>(group().DayEnd() - group().DayStart());
    m_initTime = group().Interval();
    return loaded;
}

bool ClsResource::copyRow(const ClsRecordset& rs, QString& failedColumn) {
    // In this order; a null column stops the copy there.
    const Column<ClsResource> columns[] = {
        {"GroupId", [](ClsResource& r, const DbValue& v) { r.m_groupId = v.toInt(); }},
        {"MinTime", [](ClsResource& r, const DbValue& v) { r.m_minTime = toMinutes(v); }},
        {"MaxTime", [](ClsResource& r, const DbValue& v) { r.m_maxTime = toMinutes(v); }},
        {"InitTime", [](ClsResource& r, const DbValue& v) { r.m_initTime = toMinutes(v); }},
        {"ResourceId", [](ClsResource& r, const DbValue& v) { r.m_id = v.toInt(); }},
        {"ResourceName", [](ClsResource& r, const DbValue& v) { r.m_name = v.toString(); }},
    };
    return copyColumns(*this, columns, rs, failedColumn);
}

QStringList ClsResource::saveColumns() const {
    // ResourceId is in neither list. Each value stands at the same position as its column in
    // saveValues, so a change to one list must be made in the other.
    return {"GroupId", "MinTime", "MaxTime", "InitTime", "ResourceName"};
}

SqlValues ClsResource::saveValues() const {
    return {m_groupId, m_minTime, m_maxTime, m_initTime, m_name};
}
