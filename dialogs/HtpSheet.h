#pragma once
// The "Htp Configuration" sheet: ten Htp rows of the primary and ten of the roughness profile,
// each the height between two material ratios, with tolerance limits in µm or µin. One page
// class serves both pages through its id table.
#include "interfaces/CommandDialogs.h"
#include "dialogs/TolerancedRowsPage.h"

namespace rg {

struct HtpRowIds {
    int display, upper, upperUnit, lower, lowerUnit, tolerance, text;
};

struct HtpPageIds {
    int dialog;
    const char* group;
    int displayAll, clearAll;
    std::array<HtpRowIds, kHtpRows> rows;
};

const HtpPageIds& PrimaryHtpPageIds();
const HtpPageIds& RoughnessHtpPageIds();

class CHtpPage : public TolerancedRowsPage {
public:
    CHtpPage(const HtpPageIds& ids, QWidget* parent = nullptr);

    bool m_metric = true;
    HtpTable m_rows{};

    void LoadControls() override;
    void ReadControls(FieldReader& reader) override;

protected:
    void UpdateRow(int row) override;
    void EditRowTolerance(int row) override;

private:
    void ShowTolerance(int row);

    struct RowControls {
        QLineEdit* upper;
        QLineEdit* lower;
        QPushButton* tolerance;
    };
    std::array<RowControls, kHtpRows> rows_{};
};

class CHtpSheet : public TwinPageSheet<CHtpPage> {
public:
    explicit CHtpSheet(QWidget* parent = nullptr);
};

} // namespace rg
