/*
 * Edits a stay's exempt persons: one spin box per reason plus a supporting note, with a line above
 * that restates who pays and who is exempt after every count change. The caller fills it with
 * SetExemptions and SetPaying, runs it, and on acceptance reads Exemptions back; accept refuses
 * whatever CheckEntryExemptions rejects. The free functions serve the record editor: PayingPersons
 * turns the Personas text into a number, and ShowExemptionsSummary draws the same line into a
 * label there, shrinking its font to fit.
 */
#include "ui/records/CExentosDlg.h"

#include "desk/EntryExemptions.h"
#include "ui/platform/DialogControls.h"
#include "ui/platform/DialogUnits.h"

#include "ui_CExentosDlg.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <array>

namespace {

// The array's order is the reason index into StayExemptions::counts, so SetExemptions and
// Exemptions both rely on it matching the reasons' order.
std::array<QSpinBox*, kExemptReasonCount> CountFields(Ui::CExentosDlg& ui) {
    return {ui.under16Spin, ui.healthSpin, ui.programmeSpin, ui.forceMajeureSpin};
}

} // namespace

CExentosDlg::CExentosDlg(QWidget* parent)
    : PlatformDialog(parent), ui_(std::make_unique<Ui::CExentosDlg>()) {
    ApplyDialogTemplateFont(this);
    ui_->setupUi(this);
    for (QSpinBox* count : CountFields(*ui_)) {
        count->setRange(0, kMostExemptPersons);
    }
    ui_->noteEdit->setMaxLength(static_cast<int>(kLongestExemptionNote));
    for (QSpinBox* count : CountFields(*ui_)) {
        // Each count change redraws the paying line from the fields as they stand, not from a
        // stored copy.
        connect(count, &QSpinBox::valueChanged, this, &CExentosDlg::ShowPaying);
    }
    // Drawn once now, before any SetPaying, while paying_ is still empty.
    ShowPaying();
    connect(ui_->acceptButton, &QPushButton::clicked, this, &CExentosDlg::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &CExentosDlg::reject);
}

CExentosDlg::~CExentosDlg() = default;

void CExentosDlg::SetExemptions(const StayExemptions& exemptions) {
    const auto fields = CountFields(*ui_);
    for (std::size_t reason = 0; reason < fields.size(); ++reason) {
        fields[reason]->setValue(exemptions.counts[reason]);
    }
    ui_->noteEdit->setText(exemptions.note);
}

void CExentosDlg::SetPaying(std::optional<std::int64_t> paying) {
    paying_ = paying;
    ShowPaying();
}

void CExentosDlg::ShowPaying() {
    ui_->payingLabel->setText(PayingAndExemptLine(paying_, Exemptions()));
}

StayExemptions CExentosDlg::Exemptions() const {
    StayExemptions exemptions;
    const auto fields = CountFields(*ui_);
    for (std::size_t reason = 0; reason < fields.size(); ++reason) {
        exemptions.counts[reason] = fields[reason]->value();
    }
    exemptions.note = ui_->noteEdit->text().trimmed();
    return exemptions;
}

void CExentosDlg::accept() {
    const StayExemptions exemptions = Exemptions();
    if (const auto refusal = CheckEntryExemptions(exemptions)) {
        const QString text =
            refusal->kind == ExemptionsRefusal::Kind::NoteWithoutPersons
                ? QStringLiteral("El justificante acompaña a personas exentas: indique cuántas "
                                 "son o borre el texto.")
                : refusal->fault;
        Dialogs().ShowMessageBox(this, text, QStringLiteral("Exentos"), BoxStyle::Plain);
        // A refusal with text in the note sends the clerk to the note; with no text, to the first
        // count.
        MoveFocusTo(exemptions.note.isEmpty() ? static_cast<QWidget*>(ui_->under16Spin)
                                              : ui_->noteEdit);
        return;
    }
    PlatformDialog::accept();
}

std::optional<std::int64_t> PayingPersons(const QString& personsText) {
    bool number = false;
    const qlonglong persons = personsText.trimmed().toLongLong(&number);
    // Blank, non-numeric or negative text gives none: " 3 " gives 3, while "-2" and "" give none.
    return number && persons >= 0 ? std::optional<std::int64_t>(persons) : std::nullopt;
}

namespace {

// Whole in the room the label has, whatever font the system gives the window: a text whose
// lines the label cannot hold is written smaller, a half point at a time, down to 6 points.
void FitWrappedText(QLabel* label) {
    // Starts from the parent's font on every call, so a size shrunk for an earlier, longer text
    // does not carry over to a shorter one.
    QFont font = label->parentWidget() != nullptr ? label->parentWidget()->font() : label->font();
    label->setFont(font);
    // From 9 points the text may step through 8.5, 8 and on down to 6, six steps at most.
    while (label->heightForWidth(label->width()) > label->height() && font.pointSizeF() > 6.0) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        label->setFont(font);
    }
}

} // namespace

void ShowExemptionsSummary(QLabel* label, std::optional<std::int64_t> paying,
                           const StayExemptions& exemptions) {
    label->setText(exemptions.Persons() > 0 ? PayingAndExemptLine(paying, exemptions) : QString());
    label->setToolTip(exemptions.note);
    FitWrappedText(label);
}
