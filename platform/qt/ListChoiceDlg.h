#pragma once
// A modal choice of one item from a list (records, columns, profiles) until the choices with
// dialogs of their own arrive. OK with nothing selected, Cancel and closing give -1.
#include <QDialog>
#include <string>
#include <vector>

class QListWidget;

namespace rg {

class ListChoiceDlg : public QDialog {
public:
    ListChoiceDlg(const std::string& caption, const std::string& prompt, const std::vector<std::string>& items,
                  int initialIndex, QWidget* parent = nullptr);

    // The chosen index, or -1.
    int Choose();

    QListWidget* List() const { return list_; }

private:
    QListWidget* list_;
};

} // namespace rg
