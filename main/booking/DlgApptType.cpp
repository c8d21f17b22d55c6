/*
 * Edits the appointment type held in the shared task record: its name, its colour and its minimum,
 * maximum and initial times. ShowModal builds the dialog on the stack. Form_Load reads the group's
 * slot length through StepRead and shows the record. The spin handlers then step the times by that
 * slot length, each keeping the other two in bounds. Every edit goes straight into the shared
 * record. Saving checks the name against the group first, and any reject calls InitBfr on the
 * record before closing.
 */
#include "DlgApptType.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ClsDate.h"
#include "ClsForms.h"
#include "ClsLogging.h"
#include "ClsTask.h"
#include "ColourPickerHost.h"
#include "ContextIDs.h"
#include "DialogParts.h"
#include "ModMain.h"
#include "ModalHook.h"
#include "Nudgel.h"
#include "OleColor.h"
#include "OleControl.h"
#include "ReadAgain.h"
#include "SharedObjects.h"
#include "TintoraIds.h"

namespace {
ClsTask& task() { return SharedObjects::Task(); }
void log(const QString& line) { SharedObjects::Log().LogMsg(line); }
// A Nudgel direction of 0 adds one step (+1); any other value subtracts one (−1).
int directionOf(int16_t direction) { return direction == 0 ? 1 : -1; }
}  // namespace

DlgApptType::DlgApptType(QWidget* parent) : QDialog(parent) {
    setObjectName("DlgApptType");
    setWindowTitle("Appointment Type");
    setModal(true);
    auto* all = new QVBoxLayout(this);

    QGroupBox* description = DialogParts::TextFrame(this, "Description", "TxtType", TxtType);
    BtnColour = new QPushButton(description);
    BtnColour->setObjectName("BtnColour");
    BtnColour->setFixedSize(40, 24);
    BtnColour->setToolTip("Colour");
    description->layout()->addWidget(BtnColour);
    all->addWidget(description);
    connect(BtnColour, &QPushButton::clicked, this, [this] { BtnColour_Click(); });

    auto* times = new QHBoxLayout;
    times->addWidget(DialogParts::SpinFrame(this, "Minimum", "Min", SpinMin, LblMin));
    times->addWidget(DialogParts::SpinFrame(this, "Maximum", "Max", SpinMax, LblMax));
    times->addWidget(DialogParts::SpinFrame(this, "Initial", "Init", SpinInit, LblInit));
    all->addLayout(times);
    connect(SpinMin, &plat::Nudgel::Click, this, [this](int16_t d) { SpinMin_Click(d); });
    connect(SpinMax, &plat::Nudgel::Click, this, [this](int16_t d) { SpinMax_Click(d); });
    connect(SpinInit, &plat::Nudgel::Click, this, [this](int16_t d) { SpinInit_Click(d); });
    all->addLayout(
        DialogParts::ButtonRow(this, "BtnTask", BtnTask, [this](int i) { BtnTask_Click(i); }));
    // Needs BtnColour to exist: the picker is placed against the dialog's right edge and reports
    // back through ColourPick_ColorClick.
    createColourPick();
    resize(360, 200);
    // The step read is retried through StepRead; until it succeeds the three spin handlers refuse
    // to change anything.
    StepRead = new ReadAgain(this, [this] { return readStep(); });
}

DlgApptType::~DlgApptType() = default;

// The picker is a registered component: created by its class id, as any host does.
void DlgApptType::createColourPick() {
    ColourPick = new ColourPickerHost(this, PosnRight, "DlgApptType", [](const QString& why) {
        return "Error in DlgApptType.Form_Load: " + why;
    });
    // An unavailable picker gets no position and no connection; BtnColour_Click then only logs.
    if (!ColourPick->Available()) return;
    ColourPick->Control()->move(width() - ColourPick->Control()->width(), 0);
    connect(ColourPick, &ColourPickerHost::ColorClick, this, [this](uint32_t colour, int item) {
        ColourPick_ColorClick(colour, static_cast<int16_t>(item));
    });
}

void DlgApptType::ShowModal(QWidget* owner) {
    DlgApptType form(owner);
    form.Form_Load();
    plat::ModalHook::Exec(form);
}

void DlgApptType::Form_Load() {
    SharedObjects::Forms().CentreForm(*this, parentWidget());
    // Read before the times are shown, so the first spin click already steps by this group's slot
    // length.
    StepRead->Read();
    TxtType->setText(task().TaskName());
    showTimes();
    showColour(static_cast<uint32_t>(task().Colour()));
}

// The spin step is the slot length of the type's own group, not of whichever group the
// shared record was last given. Until it is read the durations do not step.
bool DlgApptType::readStep() { return !task().setGroupId(task().GroupId()).Failed(); }

void DlgApptType::showTimes() {
    ClsDate& date = SharedObjects::Date();
    LblMax->setText(date.MilitaryTime(task().MaxTime()));
    LblMin->setText(date.MilitaryTime(task().MinTime()));
    LblInit->setText(date.MilitaryTime(task().InitTime()));
}

void DlgApptType::showColour(uint32_t colour) {
    BtnColour->setStyleSheet("background-color: " + plat::OleToQColor(colour).name());
    // The raw OLE value is kept beside the colour shown, since the style sheet holds only the
    // converted name.
    BtnColour->setProperty("Colour", colour);
}

void DlgApptType::BtnColour_Click() {
    if (!ColourPick->Available()) {
        log("Error in DlgApptType.BtnColour_Click");
        return;
    }
    ColourPick->Show(uint32_t(task().Colour()));
}

void DlgApptType::ColourPick_ColorClick(uint32_t clrColor, int16_t) {
    // The item index is ignored: only the picked colour is stored, in the shared record as well as
    // on the button.
    task().setColour(static_cast<int32_t>(clrColor));
    showColour(clrColor);
}

void DlgApptType::SpinInit_Click(int16_t direction) {
    // Known returns false while the step is unread; nothing is changed then.
    if (!StepRead->Known("Unable to change the initial time!", "changed")) return;
    int init = task().InitTime() + directionOf(direction) * task().Interval();
    // Clamped between min and max: with min 30, max 60 and step 15, an init of 60 stepped up stays
    // 60.
    if (init < task().MinTime()) init = task().MinTime();
    if (init > task().MaxTime()) init = task().MaxTime();
    task().setInitTime(static_cast<int16_t>(init));
    showTimes();
}

void DlgApptType::SpinMax_Click(int16_t direction) {
    if (!StepRead->Known("Unable to change the maximum time!", "changed")) return;
    int max = task().MaxTime() + directionOf(direction) * task().Interval();
    // Capped at kDayMinutes first, then raised to min. So min wins if the two limits ever
    // conflict.
    if (max > kDayMinutes) max = kDayMinutes;
    if (max < task().MinTime()) max = task().MinTime();
    task().setMaxTime(static_cast<int16_t>(max));
    // Init follows max down so it never lies beyond it.
    if (task().InitTime() > max) task().setInitTime(static_cast<int16_t>(max));
    showTimes();
}

void DlgApptType::SpinMin_Click(int16_t direction) {
    if (!StepRead->Known("Unable to change the minimum time!", "changed")) return;
    const int step = task().Interval();
    int min = task().MinTime() + directionOf(direction) * step;
    // With a step of 15 and min 15, stepping down gives 0, which is clamped back to 15.
    if (min < step) min = step;  // never shorter than one slot
    if (min > task().MaxTime()) min = task().MaxTime();
    task().setMinTime(static_cast<int16_t>(min));
    // Init follows min up, so min ≤ init ≤ max holds after every click.
    if (task().InitTime() < min) task().setInitTime(static_cast<int16_t>(min));
    showTimes();
}

void DlgApptType::BtnTask_Click(int index) {
    switch (index) {
        case 0: {
            // A new name that is another type's of the group to the database is refused:
            // it compares names without the case of A to Z. The type's own name may stay.
            const QString name = TxtType->text().trimmed();
            // Only a saved type (non-zero id) keeping its name skips the group check; an empty
            // string then counts as not taken.
            const bool own = task().TaskId() != 0 && name == task().TaskName();
            const std::optional<QString> taken = own ? QString() : task().SameNameInGroup({name});
            // A name that could not be compared is not saved.
            if (!taken) {
                ModMain::NotRead("Unable to save appointment type!", "saved");
                return;
            }
            // A non-empty result is the clashing name as stored, shown to the user.
            if (!taken->isEmpty()) {
                ModMain::NameTaken("An appointment type", *taken, " in this group");
                return;
            }
            task().setTaskName(name);
            // The dialog stays open after a failure, so the user can try again or cancel.
            if (task().Save() == 0) {
                ModMain::NotWritten("Unable to save appointment type!", "saved");
                return;
            }
            // The edits are already in the shared record, so accept needs no further copying.
            accept();
            break;
        }
        case 1:
            reject();
            break;
        case 2:
            ContextIDs::ShowHelp(ContextIDs::IDH_APPTTYPE);
            break;
        default:
            break;
    }
}

void DlgApptType::reject() {
    // Every close without saving, whether the cancel button, Escape or the window's close box,
    // passes here. The record's buffer is reinitialised before the dialog closes.
    task().InitBfr();
    QDialog::reject();
}
