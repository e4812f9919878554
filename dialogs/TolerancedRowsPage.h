#pragma once
// The skeleton of the bearing-ratio and Htp pages: ten rows, each switched on by its first check
// box and carrying a Tolerance button with a read-only text of its limits, and the "Display All"
// and "Clear All" buttons that switch every row.
#include "dialogs/DialogKit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

#include <array>

namespace rg {

class TolerancedRowsPage : public SheetPage {
public:
    static constexpr int kRows = 10;

    // The group box titled as given holds the rows' grid; the two buttons carry their ids.
    TolerancedRowsPage(const QString& group, int displayAllId, int clearAllId, QWidget* parent = nullptr);

    QCheckBox* ActiveBox(int row) const { return active_[row]; }

protected:
    QGridLayout* Grid() const { return grid_; }
    QGroupBox* Group() const { return group_; }
    // Each row's first check box, Tolerance button and tolerance text, made by the page; the
    // text is kept wide enough for the widest of its usual texts, whatever room the screen leaves.
    void SetRowControls(int row, QCheckBox* active, QPushButton* tolerance, QLineEdit* text,
                        std::initializer_list<QString> widestTexts);
    void SetToleranceText(int row, const std::string& text);

    // The enabling that follows a row's check boxes.
    virtual void UpdateRow(int row) = 0;
    // The Tolerance button of a row.
    virtual void EditRowTolerance(int row) = 0;
    void UpdateRows();

private:
    // Ticks (or unticks) every row that is not yet so, with its enabling.
    void SetAllActive(bool active);

    QGroupBox* group_;
    QGridLayout* grid_;
    std::array<QCheckBox*, kRows> active_{};
    std::array<QLineEdit*, kRows> text_{};
};

// A sheet of two pages of one kind, the primary profile's first, then the roughness profile's.
template <class Page>
class TwinPageSheet : public PropertySheet {
public:
    template <class Ids>
    TwinPageSheet(const QString& caption, const Ids& primary, const Ids& roughness, QWidget* parent)
        : PropertySheet(caption, parent), primary_(new Page(primary)), roughness_(new Page(roughness)) {
        AddPage(primary_, QStringLiteral("Primary"));
        AddPage(roughness_, QStringLiteral("Roughness"));
    }
    Page& Primary() { return *primary_; }
    Page& Roughness() { return *roughness_; }

private:
    Page* primary_;
    Page* roughness_;
};

// A field's number when it holds one, else the fallback (for texts that only show a value).
double FieldNumberOr(const QLineEdit* edit, double fallback);

} // namespace rg
