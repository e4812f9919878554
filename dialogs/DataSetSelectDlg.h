#pragma once
// "Vantry Profile Selection": one data set chosen from a list. The first item is selected on
// opening; a double click or OK takes the selected one.
#include <QDialog>
#include <string>
#include <vector>

class QListWidget;

namespace rg {

class CDataSetSelectDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDataSetSelectDlg(QWidget* parent = nullptr);

    int m_nChosen = -1;
    std::vector<std::string> m_items;

    // Appends the strings to the items and runs the dialog; true on OK (the choice is in
    // m_nChosen, -1 when nothing was selected).
    bool DoModalWithList(const std::vector<std::string>& items);

protected:
    void accept() override;

private:
    QListWidget* list_;
};

} // namespace rg
