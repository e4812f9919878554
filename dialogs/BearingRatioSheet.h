#pragma once
// The "Bearing Ratio" sheet: ten material-ratio rows of the primary and ten of the roughness
// profile, each a depth below a reference level (or a height above the mean line) with its
// tolerance, and how the rows are named. One page class serves both pages through its id table.
#include "interfaces/CommandDialogs.h"
#include "dialogs/TolerancedRowsPage.h"

#include <QLabel>

namespace rg {

// The controls of one row, left to right.
struct BearingRatioRowIds {
    int active, mean, label, position, positionUnit, offset, offsetUnit, tolerance, text;
};

struct BearingRatioPageIds {
    int dialog;
    const char* group;
    const char* offsetCaption;  // under "Offset"
    const char* firstName;      // display-as radio 0
    const char* secondName;     // display-as radio 1
    int firstRadio, secondRadio;
    int displayAll, clearAll;
    std::array<BearingRatioRowIds, kBearingRatioRows> rows;
};

const BearingRatioPageIds& PrimaryBearingRatioPageIds();
const BearingRatioPageIds& RoughnessBearingRatioPageIds();

class CBearingRatioPage : public TolerancedRowsPage {
public:
    CBearingRatioPage(const BearingRatioPageIds& ids, QWidget* parent = nullptr);

    // The rows and the display-as choice (0 "Tpa"/"Tpi", 1 "Pmr"/"Rmr"), read back on OK.
    BearingRatioTable m_rows{};
    int m_displayAs = 1;

    void LoadControls() override;
    void ReadControls(FieldReader& reader) override;

protected:
    void UpdateRow(int row) override;
    void EditRowTolerance(int row) override;

private:
    struct RowControls {
        QCheckBox* mean;
        QLabel* label;
        QLineEdit* position;
        QLineEdit* offset;
        QPushButton* tolerance;
    };
    std::array<RowControls, kBearingRatioRows> rows_{};
    RadioGroup displayAs_;
};

class CBearingRatioSheet : public TwinPageSheet<CBearingRatioPage> {
public:
    explicit CBearingRatioSheet(QWidget* parent = nullptr);
};

} // namespace rg
