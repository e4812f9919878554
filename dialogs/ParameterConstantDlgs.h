#pragma once
// The small dialogs of the parameter constants whose values are plain numbers: high spot count
// and valley count depths, peak count levels, the discriminations and the extreme-slope
// threshold. Members are in display units; the controls show them when the dialog opens and
// OK reads them back, keeping the dialog open on a field that cannot be taken.
#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace rg {

class CConstantFieldsDlg : public QDialog {
    Q_OBJECT
public:
    // Fills the controls, runs the dialog; true on OK with the members read back.
    bool DoModal();

protected:
    CConstantFieldsDlg(QWidget* parent, int dialogId, const QString& caption);
    // A number field bound to a member; a ranged one refuses values outside [minimum, maximum].
    QLineEdit* AddNumber(QGridLayout& grid, QWidget* parent, const QString& label, int editId, double* member,
                         int unitId = 0, std::string* unitMember = nullptr, const QString& unitText = QString());
    void SetRange(QLineEdit* edit, double minimum, double maximum);
    // A note under the fields.
    void AddNote(QVBoxLayout& layout, QWidget* parent, const QString& text);
    // OK and Cancel, last.
    void FinishLayout();
    void accept() override;
    virtual void LoadMore() {}
    virtual void StoreMore() {}

    QVBoxLayout* layout_;

private:
    struct Field {
        QLineEdit* edit;
        double* member;
        bool ranged = false;
        double minimum = 0, maximum = 0;
    };
    struct Unit {
        QLabel* label;
        std::string* member;
    };
    std::vector<Field> fields_;
    std::vector<Unit> units_;
};

// Two depths relative to the mean line, primary and roughness.
class CDepthPairDlg : public CConstantFieldsDlg {
    Q_OBJECT
public:
    double m_dPrimaryDepth = 0.0, m_dRoughnessDepth = 0.0;
    std::string m_strPrimaryUnit, m_strRoughnessUnit;

protected:
    CDepthPairDlg(QWidget* parent, int dialogId, const QString& caption, const QString& group,
                  const QString& primaryLabel, const QString& roughnessLabel);
};

class CHscDlg : public CDepthPairDlg {
    Q_OBJECT
public:
    explicit CHscDlg(QWidget* parent = nullptr);
};

class CValleyCountDlg : public CDepthPairDlg {
    Q_OBJECT
public:
    explicit CValleyCountDlg(QWidget* parent = nullptr);
};

class CPeakCountDlg : public CConstantFieldsDlg {
    Q_OBJECT
public:
    explicit CPeakCountDlg(QWidget* parent = nullptr);
    double m_dPrimaryLevel = 0.0, m_dRoughnessLevel = 0.0;
    std::string m_strPrimaryUnit, m_strRoughnessUnit, m_strWavinessUnit;
    double m_dWavinessLevel = 0.0;
};

class CDiscriminationDlg : public CConstantFieldsDlg {
    Q_OBJECT
public:
    explicit CDiscriminationDlg(QWidget* parent = nullptr);
    double m_dHeightPercent = 0.0;          // %
    double m_dSamplingLengthPercent = 0.0;  // %
};

class CExtremeSlopesDlg : public CConstantFieldsDlg {
    Q_OBJECT
public:
    explicit CExtremeSlopesDlg(QWidget* parent = nullptr);
    double m_dThresholdDegrees = 0.0;  // 0 .. 89.9
    bool m_bHighlight = false;

protected:
    void LoadMore() override;
    void StoreMore() override;

private:
    QCheckBox* highlight_;
};

} // namespace rg
