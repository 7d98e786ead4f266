// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/combo_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QShowEvent>
#include <QSignalBlocker>
#include <span>

#include "catalogue/game_catalogue.h"
#include "catalogue/script_text.h"
#include "edit/picker_logic.h"
#include "platform/dialog_builder.h"
#include "platform/message_box.h"
#include "res/dialog_templates.h"
#include "res/ids.h"
#include "res/picker_item_texts.h"
#include "res/strings.h"

namespace {

// Every text handed to a Qt control passes through here, as a QString built from the UTF-8
// std::string.
QString qtText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CComboDialog::CComboDialog(const GameCatalogue& catalogue, QWidget* parent)
    : QDialog(parent), catalogue_(catalogue) {
    // The controls exist only after build(), and controlAs finds them by their template ids, so
    // the members are set after it.
    platform::DialogBuilder builder(dialogs::comboDialog());
    builder.build(*this);
    entries_ = builder.controlAs<QComboBox>(ids::kEntryCombo);
    number_ = builder.controlAs<QLineEdit>(ids::kNumberEdit);
    m_cbCategory = builder.controlAs<QComboBox>(ids::kCategoryCombo);
    filter_ = builder.controlAs<QLineEdit>(ids::kPickerFilter);
    // Both the category and the filter lead to refillEntries, which reads both controls each time,
    // so each change narrows by the two together.
    connect(m_cbCategory, &QComboBox::currentIndexChanged, this, &CComboDialog::onCategoryChanged);
    connect(filter_, &QLineEdit::textChanged, this, [this] { refillEntries(); });
}

void CComboDialog::showEvent(QShowEvent* event) {
    // A show from the window system (a restore) is not a new run.
    if (!event->spontaneous()) OnInitDialog();
    QDialog::showEvent(event);
}

// Built anew on every call from the current fields, so m_nMode, m_nValue or the excluded list set
// before a run are used at its next refill. The excluded span stays empty when the pointer is null
// or the capacity is zero or less; otherwise it covers m_nExcludedCapacity words, count included.
PickerLogic CComboDialog::logic() const {
    std::span<const std::int32_t> excluded;
    if (m_pExcluded != nullptr && m_nExcludedCapacity > 0)
        excluded = {m_pExcluded, static_cast<std::size_t>(m_nExcludedCapacity)};
    return PickerLogic(catalogue_, m_nMode, m_nValue, excluded);
}

void CComboDialog::OnInitDialog() {
    {
        // The blocker keeps clear, addItem and setCurrentIndex from reaching onCategoryChanged, so
        // the entries are filled only once, by the refillEntries below, after the filter has been
        // cleared too.
        const QSignalBlocker quiet(m_cbCategory);
        m_cbCategory->clear();
        for (const picker::Category& category : logic().categories())
            m_cbCategory->addItem(qtText(category.text), category.code);
        m_cbCategory->setCurrentIndex(0);
    }
    {
        // The script may have changed since the last run.
        const int script = catalogue_.loadedScript();
        const char* caption = picker_item_texts::kPickerCaption;
        // The last pair whose mode equals m_nMode wins; with no match the general caption stays.
        for (const auto& [mode, text] : picker_item_texts::kPickerCaptions) {
            if (mode == m_nMode) caption = text;
        }
        setWindowTitle(qtText(scriptText(script, caption)));
        // Cleared with signals blocked, so textChanged does not refill the entries before the
        // caption and hints are set.
        const QSignalBlocker quiet(filter_);
        filter_->clear();
        filter_->setPlaceholderText(qtText(scriptText(script, strings::kPickerFilterHint)));
        filter_->setAccessibleName(qtText(scriptText(script, strings::kPickerFilterName)));
    }
    refillEntries();
    number_->setText(QString::number(m_nNumber));
    filter_->setFocus(Qt::OtherFocusReason);
}

void CComboDialog::refillEntries() {
    const QVariant category = m_cbCategory->currentData();
    // An empty category box has no current data, and then every category is searched.
    const int categoryCode = category.isValid() ? category.toInt() : picker::kAllCategories;
    const picker::Entries shown = logic().entries(categoryCode, filter_->text().toStdString());
    entries_->clear();
    for (const picker::Entry& entry : shown.entries)
        entries_->addItem(qtText(entry.text), entry.value);
    // shown.selected can be -1, which leaves no entry chosen.
    entries_->setCurrentIndex(shown.selected);
    // Only an empty list says so: without a preselection a list with entries shows
    // nothing chosen either.
    entries_->setPlaceholderText(
        shown.entries.empty()
            ? qtText(scriptText(catalogue_.loadedScript(), strings::kPickerNoMatch))
            : QString());
}

void CComboDialog::onCategoryChanged(int index) {
    // An index of -1 means the box has no current item, and nothing is refilled then.
    if (index < 0) return;
    refillEntries();
}

bool CComboDialog::OnCommand(int id) {
    // Every id other than OK is answered as not handled.
    if (id != ids::kOk) return false;
    OnOK();
    return true;
}

void CComboDialog::OnOK() {
    const int chosen = entries_->currentIndex();
    // Without a chosen entry the dialog stays open and neither m_nValue nor m_nNumber changes.
    if (chosen < 0) {
        platform::messageBox(
            this, qtText(scriptText(catalogue_.loadedScript(), strings::kPickerNoChoice)));
        return;
    }
    m_nValue = entries_->itemData(chosen).toInt();
    // Both fields are written only here, after a valid choice, so closing any other way leaves
    // them as the caller set them.
    m_nNumber = picker::parseNumber(number_->text().toStdString());
    accept();
}
