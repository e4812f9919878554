// Every field of every dialog the user types a number into reads the whole text by the one rule:
// "7abc" and "abc" are refused by the dialog kit's message with the focus kept on the field and
// nothing else changed, by OK and by every other command that takes the typed numbers; " 3,5 "
// (blanks around, a decimal comma) is 3.5, and an integer field refuses it. The fields are found by
// walking each dialog's widgets, so that a field added later is held too; every field a user can
// type into must say whether it holds a text, a number or an integer.
#include "dialogs/AsphereConfigDlg.h"
#include "dialogs/AxisLimitsPrompt.h"
#include "dialogs/DialogKit.h"
#include "dialogs/FreeFormDlg.h"
#include "dialogs/KeptNumberFields.h"
#include "dialogs/ProbabilityDlg.h"
#include "dialogs/QtAxisDialogs.h"
#include "dialogs/QtCommandDialogs.h"
#include "dialogs/QtImporterDialogs.h"
#include "dialogs/SagTableExportDlg.h"
#include "dialogs/ToleranceDlg.h"
#include "dialogs/ValleyFitDlg.h"
#include "platform/core/ScriptedHost.h"
#include "resources/DialogIds.h"
#include "resources/ExportDialogIds.h"
#include "resources/FormDialogIds.h"
#include "resources/ProfileDialogIds.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/dialogs/ProbabilityTestData.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace rg {
namespace every_number_field {

// Opens the dialog on its data (true for OK); what OK gave back stays in the data, so that the
// next call shows it.
using Session = std::function<bool()>;

// A button besides OK that takes typed numbers: the fields it takes (their ids), or all of them.
struct ReadingCommand {
    int button;
    std::vector<int> fields;
};

// A dialog opened on data that lets the user type into some of its fields.
struct Opening {
    std::string what;
    std::function<Session()> start;  // fresh data for each start
    std::vector<ReadingCommand> commands;
};

// One place to type: a field (a line edit, or a box around one), or a cell of a grid whose cells
// are numbers.
struct Target {
    std::string name;  // the ids from the dialog down
    int id = 0;        // the field's (or grid's) own id
    FieldKind kind = FieldKind::Text;
    QWidget* widget = nullptr;  // what declares the kind and takes the focus
    QLineEdit* edit = nullptr;  // what the user types into; none for a grid
    int row = -1, column = -1;  // a grid's cell

    QTableWidgetItem* Cell() const { return static_cast<QTableWidget*>(widget)->item(row, column); }
    QString Text() const { return edit ? edit->text() : Cell()->text(); }
    void Type(const QString& text) const {
        if (edit) test::TypeInto(edit, text);
        else Cell()->setText(text);  // as an edit of the cell ends
    }
    // The number the field stands for: the value behind a text the dialog wrote (a limit whose
    // cursor shows another percentage), else its text read by the rule.
    std::optional<double> StandsFor() const {
        double kept = 0.0;
        if (edit && HoldsKeptNumber(edit, &kept)) return kept;
        return TypedNumber(FromQt(Text()));
    }
    bool HasFocus(QWidget* dialog) const {
        if (dialog->focusWidget() != widget) return false;
        if (row < 0) return true;
        const auto* grid = static_cast<QTableWidget*>(widget);
        return grid->currentRow() == row && grid->currentColumn() == column;
    }
};

std::string IdPath(const QWidget* dialog, const QWidget* w) {
    std::string path;
    for (const QWidget* p = w; p && p != dialog; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QStringLiteral("qt_"))) path = FromQt(p->objectName()) + (path.empty() ? "" : "/" + path);
    return path.empty() ? FromQt(w->metaObject()->className()) : path;
}

// Every place of the dialog the user can type into; a field that declares no kind is reported.
std::vector<Target> TypableTargets(QWidget* dialog, const std::string& what) {
    std::vector<Target> targets;
    const auto add = [&](QWidget* w, QLineEdit* edit, int row, int column) {
        const std::optional<FieldKind> kind = FieldKindOf(w);
        Target t;
        t.name = IdPath(dialog, w) + (row < 0 ? "" : "[" + std::to_string(row) + "," + std::to_string(column) + "]");
        t.id = w->objectName().toInt();
        t.widget = w;
        t.edit = edit;
        t.row = row;
        t.column = column;
        if (!kind) {
            ADD_FAILURE() << what << ": the field " << t.name << " says not whether it holds a text or a number";
            return;
        }
        t.kind = *kind;
        targets.push_back(t);
    };
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
        if (edit->isReadOnly()) continue;
        QWidget* owner = edit->parentWidget();
        if (qobject_cast<QAbstractSpinBox*>(owner) || qobject_cast<QComboBox*>(owner)) {
            add(owner, edit, -1, -1);  // the box is the field
            continue;
        }
        bool inGrid = false;
        for (QWidget* p = owner; p && p != dialog; p = p->parentWidget()) inGrid |= qobject_cast<QAbstractItemView*>(p) != nullptr;
        if (!inGrid) add(edit, edit, -1, -1);
    }
    for (QTableWidget* grid : dialog->findChildren<QTableWidget*>()) {
        if (grid->editTriggers() == QAbstractItemView::NoEditTriggers) continue;
        // The first editable cell of each column stands for the column.
        for (int column = 0; column < grid->columnCount(); ++column)
            for (int row = 0; row < grid->rowCount(); ++row) {
                const QTableWidgetItem* item = grid->item(row, column);
                if (!item || !(item->flags() & Qt::ItemIsEditable)) continue;
                add(grid, nullptr, row, column);
                break;
            }
    }
    return targets;
}

// What the dialog shows, but for the target itself: a refusal must leave all of it as it was.
std::vector<QString> Snapshot(QWidget* dialog, const Target& except) {
    std::vector<QString> shown;
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
        shown.push_back(edit == except.edit ? QString() : edit->text());
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        shown.push_back(button->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
    for (QTableWidget* grid : dialog->findChildren<QTableWidget*>())
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column) {
                const QTableWidgetItem* item = grid->item(row, column);
                const bool skip = grid == except.widget && row == except.row && column == except.column;
                if (item && !skip) shown.push_back(item->text());
            }
    return shown;
}

bool IsRefusal(FieldKind kind, const std::string& text) {
    const std::string between = kind == FieldKind::Integer ? "Please enter an integer between " : "Please enter a number between ";
    return text == (kind == FieldKind::Integer ? kEnterIntegerText : kEnterNumberText) || text.rfind(between, 0) == 0;
}

// Answers the message boxes that open over the dialog under test, noting their texts, and turns
// away any other dialog that a command opens (a command that should have refused).
class Answerer {
public:
    Answerer() {
        QObject::connect(&poll_, &QTimer::timeout, [this] { Answer(); });
        poll_.start(1);
    }
    void Arm(QWidget* home) {
        home_ = home;
        texts.clear();
    }
    void Disarm() { home_ = nullptr; }
    std::vector<std::string> texts;

private:
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!home_ || !modal || modal == home_ || modal->property("answered").toBool()) return;
        modal->setProperty("answered", true);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            texts.push_back(FromQt(box->text()));
            for (QMessageBox::StandardButton answer : {QMessageBox::Ok, QMessageBox::No})
                if (QAbstractButton* b = box->button(answer)) {
                    b->click();
                    return;
                }
            box->reject();
        } else if (auto* other = qobject_cast<QDialog*>(modal)) {
            texts.push_back("opened \"" + FromQt(other->windowTitle()) + "\"");
            other->reject();
        }
    }
    QPointer<QWidget> home_;
    QTimer poll_;
};

// Brings the page that holds the widget to the front.
void ShowPageOf(QWidget* dialog, QWidget* w) {
    for (QTabWidget* tabs : dialog->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(w)) tabs->setCurrentIndex(i);
}

bool Takes(const ReadingCommand& command, const Target& t) {
    return command.fields.empty() || std::find(command.fields.begin(), command.fields.end(), t.id) != command.fields.end();
}

// ---- The dialogs, each on data that opens its fields to typing ------------------------------

template <class Data>
std::function<Session()> On(Data initial, std::function<bool(Data&)> run) {
    return [initial, run] {
        auto data = std::make_shared<Data>(initial);
        return Session([data, run] { return run(*data); });
    };
}

template <class Dialog, class Values>
bool RunAndKeep(Dialog& dialog, Values& values) {
    if (!RunModal(dialog)) return false;
    values = dialog.Values();
    return true;
}

AsphereDialogValues AsphereOn(int radiusChoice, int conicChoice) {
    AsphereDialogValues v;
    v.asphere.C_CurvatureMM = -0.021008403361344536;
    v.asphere.E_ConicConstant = 0.25;
    v.asphere.Coefficients[3] = -1.32128878e-06;
    v.asphere.NumCoefficients = 4;
    v.asphere.RadiusMethod = radiusChoice;
    v.asphere.ConicMethod = conicChoice;
    v.asphere.AsphereXFixed = true;
    v.asphere.AsphereXStartMM = 0.5;
    return v;
}

std::vector<Opening> EveryDialog(QtCommandDialogs& commands, QtImporterDialogs& readers, const std::string& folder) {
    std::vector<Opening> all;
    const auto command = [&commands](auto member) {
        return [&commands, member](auto& data) { return (commands.*member)(data); };
    };

    FilterCutoffDialogData filter;
    filter.lsChoice = kLsUserIndex;
    filter.lcChoice = kLcUserIndex;
    filter.discardChoice = 3;
    filter.userLs = 2.5;
    filter.userLc = 0.8;
    filter.discardLength = 1.6;
    all.push_back({"Filter Cutoff Selection, user cutoffs and discard",
                   On<FilterCutoffDialogData>(filter, command(&QtCommandDialogs::FilterCutoff)), {}});

    for (const auto& [geometry, reduction] : {std::pair{3, 1}, std::pair{4, 2}, std::pair{5, 0}}) {
        FormRemovalDialogData form;
        form.formRemovalType = geometry;
        form.dataReductionMethod = reduction;
        form.polynomialOrder = 3;
        form.numberOfPoints = 1000;
        form.formFilterCutoff = 0.8;
        form.fixedRadius = 12.5;
        form.reductionSpacing = 1.5;
        form.cutoffUnit = form.radiusUnit = "mm";
        form.spacingUnit = "µm";
        all.push_back({"Form Removal, geometry " + std::to_string(geometry) + ", reduction " + std::to_string(reduction),
                       On<FormRemovalDialogData>(form, command(&QtCommandDialogs::FormRemoval)), {}});
    }

    using namespace ids::asphere;
    // A new radius or conic choice takes the numbers of the fields chosen so far.
    const std::vector<int> chosenFields = {kCurvature, kRadius, kConicConstant, kConicCoefficient, kEccentricity};
    for (const auto& [radius, conic] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{0, 2}}) {
        all.push_back({"Asphere Configuration, radius choice " + std::to_string(radius) + ", conic choice " + std::to_string(conic),
                       On<AsphereDialogValues>(AsphereOn(radius, conic),
                                               [](AsphereDialogValues& v) {
                                                   AsphereConfigDlg dialog(nullptr, v, {});
                                                   return RunAndKeep(dialog, v);
                                               }),
                       {{kExportSagTable, {}},
                        {kFlipSigns, {kCoefficientGrid}},
                        {kRadiusButtons[1 - radius], chosenFields},
                        {kConicButtons[(conic + 1) % 3], chosenFields}}});
    }

    SagTableExportDlg::Values sag;
    sag.fileName = folder + "/SagTable.csv";
    all.push_back({"Sag Table Export", On<SagTableExportDlg::Values>(sag, [](SagTableExportDlg::Values& v) {
                       SagTableExportDlg dialog(nullptr, v, {});
                       if (!RunModal(dialog)) return false;
                       v = dialog.Result();
                       return true;
                   }),
                   {}});

    FreeFormDialogValues freeForm;
    freeForm.filterType = 1;
    freeForm.fixedStart = true;
    freeForm.firstDataPointXMM = 0.25;
    for (int i = 0; i < 20; ++i) {
        freeForm.xMM.push_back(0.1 * i);
        freeForm.zUM.push_back(std::sin(0.1 * i));
    }
    all.push_back({"Free Form Geometry, spline filter, fixed start",
                   On<FreeFormDialogValues>(freeForm,
                                            [](FreeFormDialogValues& v) {
                                                FreeFormDlg dialog(nullptr, v, {});
                                                return RunAndKeep(dialog, v);
                                            }),
                   {}});

    AxisLimitsTexts limits{"X Axis Limits", "10.000", "-10.000", "mm", "mm"};
    all.push_back({"Scaling", On<AxisLimitsTexts>(limits, [](AxisLimitsTexts& t) { return RunAxisLimitsPrompt(nullptr, t); }), {}});

    ToleranceEdit tolerance{kUpperAndLower, 0.1, 0.8, false};
    all.push_back({"Parameter Tolerance, upper and lower", On<ToleranceEdit>(tolerance, [](ToleranceEdit& e) {
                       return EditTolerance(nullptr, "Ra", "µm", e);
                   }),
                   {}});

    BearingRatioDialogData bearing;
    for (BearingRatioTable* table : {&bearing.primary, &bearing.roughness})
        for (BearingRatioEntry& row : *table) {
            row.Selected = true;
            row.MeanReferenced = false;
            row.DepthUM = 0.5;
            row.OffsetPercent = 5.0;
        }
    all.push_back({"Bearing Ratio, every row active", On<BearingRatioDialogData>(bearing, command(&QtCommandDialogs::BearingRatio)), {}});

    HtpDialogData htp;
    for (HtpTable* table : {&htp.primary, &htp.roughness})
        for (HtpEntry& row : *table) {
            row.Selected = true;
            row.UpperPercent = 20.0;
            row.LowerPercent = 80.0;
        }
    all.push_back({"Htp Configuration, every row displayed", On<HtpDialogData>(htp, command(&QtCommandDialogs::Htp)), {}});

    ProbabilityDialogData probability = test::TwoLineProbabilityData(600);
    probability.fittingSwitch = true;
    probability.chosenMethod = 1;
    all.push_back({"Probability Analysis, user cursors", On<ProbabilityDialogData>(probability, command(&QtCommandDialogs::Probability)),
                   {{probability_ids::kRecalculate, {}}}});

    struct Valley {
        int minimum = 20;
        double threshold = -1.0, lower = 20.0, upper = 90.0;
    };
    all.push_back({"Valley-based Probability Fitting", On<Valley>(Valley{}, [](Valley& v) {
                       CValleyFitDlg dialog;
                       dialog.m_minimumValleys = v.minimum;
                       dialog.m_threshold = v.threshold;
                       dialog.m_strUnit = "µm";
                       dialog.m_lowerPercent = v.lower;
                       dialog.m_upperPercent = v.upper;
                       if (!RunModal(dialog)) return false;
                       v = {dialog.m_minimumValleys, dialog.m_threshold, dialog.m_lowerPercent, dialog.m_upperPercent};
                       return true;
                   }),
                   {}});

    all.push_back({"High Spot Count", On<HeightPairDialogData>({0.5, 0.25, "µm"}, command(&QtCommandDialogs::HighSpotCount)), {}});
    all.push_back({"Valley Count", On<HeightPairDialogData>({0.5, 0.25, "µm"}, command(&QtCommandDialogs::ValleyCount)), {}});
    all.push_back({"Peak Count", On<PeakCountDialogData>({0.5, 0.25, 1.0, "µm"}, command(&QtCommandDialogs::PeakCount)), {}});
    all.push_back({"Height and Crossing Discrimination",
                   On<DiscriminationDialogData>({10.0, 1.0}, command(&QtCommandDialogs::Discrimination)), {}});
    all.push_back({"Extreme Slopes Display", On<ExtremeSlopesDialogData>({45.0, 1}, command(&QtCommandDialogs::ExtremeSlopes)), {}});
    all.push_back({"Clear Aperture Setting, clear aperture",
                   On<ClearApertureDialogData>({0, "20.000", "1.000", "mm"}, command(&QtCommandDialogs::ClearAperture)), {}});
    all.push_back({"Motif (ISO 12085) Constants", On<MotifConstantsDialogData>({1, 3}, command(&QtCommandDialogs::MotifConstants)), {}});

    AsphereResidualExportDialogData residual;
    residual.lengthMM = 10.0;
    residual.spacingMM = 0.1;
    residual.offsetUM = 0.5;
    residual.fileName = folder + "/residuals.csv";
    residual.comment = "bearing seat";
    all.push_back({"Asphere Residual Export",
                   On<AsphereResidualExportDialogData>(residual, command(&QtCommandDialogs::AsphereResidualExport)),
                   {{ids::kResidualBrowse, {}}}});

    ProfileExportDialogData profileExport;
    profileExport.heading = "shaft.twk";
    profileExport.sourceCount = 12000;
    profileExport.maximumPoints = 5000;
    profileExport.sourceSpacing = "0.500";
    profileExport.spacingUnit = "µm";
    profileExport.reduce = 1;
    all.push_back({"Profile Export, reduced", On<ProfileExportDialogData>(profileExport, command(&QtCommandDialogs::ProfileExport)), {}});

    BatchProcessingDialogData batch;
    batch.sourceFolder = folder;
    batch.resultsFile = "results.csv";
    batch.reduce = 1;
    batch.maxPoints = 5000;
    all.push_back({"Batch Processing, reduced", On<BatchProcessingDialogData>(batch, command(&QtCommandDialogs::BatchProcessing)), {}});

    AutoLoadingDialogData autoLoading;
    autoLoading.mode = 1;
    autoLoading.afterLoading = 0;
    autoLoading.folder = folder;
    autoLoading.mask = "*.twk";
    all.push_back({"Auto Loading, group of files", On<AutoLoadingDialogData>(autoLoading, command(&QtCommandDialogs::AutoLoading)), {}});

    for (int kind : {1, 3}) {
        RegionDialogData region{true, kind, 0.5, 4.0, 0.25};
        all.push_back({"Profile Region, kind " + std::to_string(kind), On<RegionDialogData>(region, command(&QtCommandDialogs::Region)), {}});
    }

    YAxisDialogValues y;
    y.autoScale = false;
    all.push_back({"Y Axis Control", On<YAxisDialogValues>(y, [](YAxisDialogValues& v) { return RunYAxisDialog(nullptr, v); }),
                   {{ids::kAxisMetric, {}}}});
    XAxisDialogValues x;
    x.automatic = false;
    all.push_back({"X Axis Control", On<XAxisDialogValues>(x, [](XAxisDialogValues& v) { return RunXAxisDialog(nullptr, v); }),
                   {{ids::kAxisMetric, {}}}});

    all.push_back({"Profile Length", On<ProfileLengthChoice>({4.0, 0}, [&readers](ProfileLengthChoice& c) {
                       return readers.AskProfileLength(c);
                   }),
                   {}});
    all.push_back({"Heading", On<HeadingDialogData>({"Brevanta", "Shaft A-12", "", "1 Jan 2026"}, command(&QtCommandDialogs::Heading)), {}});
    PropertiesDialogData properties{"shaft.twk", "1 Jan 2026", "Shaft A-12", "/data/shaft.twk", "4.000", "8001", "0.500", "2.0"};
    all.push_back({"Properties", On<PropertiesDialogData>(properties, [&commands](PropertiesDialogData& d) {
                       commands.Properties(d);
                       return false;
                   }),
                   {}});
    all.push_back({"Parameter Export", On<ParameterExportDialogData>({folder + "/results.csv", true},
                                                                     command(&QtCommandDialogs::ParameterExport)),
                   {}});
    all.push_back({"Parameter Selection", On<ParameterSelectionDialogData>({}, command(&QtCommandDialogs::ParameterSelection)), {}});
    all.push_back({"Vantry Profile Selection", On<int>(0, [&readers](int&) { return readers.SelectDataSet({"one", "two"}) >= 0; }), {}});
    all.push_back({"Ventaro 6/10 Profile Selection", On<int>(0, [&readers](int&) {
                       return readers.PickProfile({"Profile 1", "Profile 2"}, 0).has_value();
                   }),
                   {}});

    AreaToProfileRequest area;
    area.heading = "Input File: area.sdf";
    area.numberOfPoints = 1000;
    area.numberOfProfiles = 3;
    all.push_back({"Area to Profile Conversion", On<AreaToProfileChoice>({2, 2, 10}, [&readers, area](AreaToProfileChoice& c) {
                       return readers.ChooseAreaToProfile(area, c);
                   }),
                   {}});
    return all;
}

// ---- The test ---------------------------------------------------------------------------------

class EveryNumberField : public test::QtTest {
protected:
    FileDialogs files;
    QtCommandDialogs commands{nullptr, files};
    ScriptedHost host;
    QtImporterDialogs readers{host, nullptr};
    Answerer answerer;

    // Runs the session; the action gets the dialog once it is open and must close it.
    bool Run(const Session& session, const std::function<void(QWidget*)>& action) {
        QPointer<QTimer> watcher = test::WhenModalOpens([&](QWidget* dialog) {
            // The dialog's first picture comes before anything is typed, as a user sees it: the
            // fit plot writes its cursors' percentages into the limit fields when it first paints.
            (void)QTest::qWaitForWindowExposed(dialog);
            dialog->repaint();
            answerer.Arm(dialog);
            action(dialog);
            answerer.Disarm();
            if (auto* d = qobject_cast<QDialog*>(dialog); d && d->isVisible()) d->reject();
        });
        const bool ok = session();
        delete watcher.data();
        return ok;
    }

    // The command refuses the text in the target: one message of the kit, the dialog still
    // open, the focus on the target, everything else as it was.
    void ExpectRefused(QWidget* dialog, const Target& t, int button, const QString& text) {
        const std::vector<QString> before = Snapshot(dialog, t);
        answerer.texts.clear();
        ASSERT_TRUE(test::Click(dialog, button)) << "no button " << button;
        const std::string where = t.name + " holding \"" + FromQt(text) + "\", button " + std::to_string(button);
        ASSERT_EQ(answerer.texts.size(), 1u) << where << (answerer.texts.empty() ? ": taken without a word" : ": " + answerer.texts[0]);
        EXPECT_TRUE(IsRefusal(t.kind, answerer.texts[0])) << where << ": " << answerer.texts[0];
        EXPECT_TRUE(dialog->isVisible()) << where;
        EXPECT_TRUE(t.HasFocus(dialog)) << where << ": the focus left the field";
        EXPECT_EQ(Snapshot(dialog, t), before) << where << ": the dialog changed";
        EXPECT_EQ(t.Text(), text) << where;
    }
};

TEST_F(EveryNumberField, RefusesTextsThatAreNoWholeNumberAndReadsADecimalComma) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString typedComma = QStringLiteral(" 3,5 ");
    std::map<std::string, std::set<std::string>> found, typed;  // by dialog: the number fields

    for (const Opening& opening : EveryDialog(commands, readers, FromQt(folder.path()))) {
        SCOPED_TRACE(opening.what);
        std::vector<std::string> numberFields;
        bool opened = false;
        Run(opening.start(), [&](QWidget* dialog) {
            opened = true;
            const std::string name = FromQt(dialog->objectName().isEmpty() ? dialog->windowTitle() : dialog->objectName());
            std::vector<Target> numbers;
            for (const Target& t : TypableTargets(dialog, opening.what)) {
                if (t.kind == FieldKind::Text) continue;
                found[name].insert(t.name);
                if (t.widget->isEnabled()) numbers.push_back(t);
            }
            for (const Target& t : numbers) {
                typed[name].insert(t.name);
                if (t.kind == FieldKind::Number) numberFields.push_back(t.name);
                ShowPageOf(dialog, t.widget);
                const QString shown = t.Text();
                std::vector<QString> refused = {QStringLiteral("7abc"), QStringLiteral("abc")};
                if (t.kind == FieldKind::Integer) refused.push_back(typedComma);
                for (const QString& text : refused) {
                    t.Type(text);
                    for (const ReadingCommand& c : opening.commands)
                        if (Takes(c, t)) ExpectRefused(dialog, t, c.button, text);
                    ExpectRefused(dialog, t, ids::kOk, text);
                }
                t.Type(shown);  // as the user puts it right again
            }
        });
        EXPECT_TRUE(opened) << "the dialog did not open";

        // A decimal comma between blanks is a number: OK takes it, and the dialog opened again on
        // what OK gave back shows 3.5 there.
        if (numberFields.empty()) continue;
        const auto named = [&numberFields](const Target& t) {
            return std::find(numberFields.begin(), numberFields.end(), t.name) != numberFields.end();
        };
        const Session session = opening.start();
        const bool ok = Run(session, [&](QWidget* dialog) {
            for (const Target& t : TypableTargets(dialog, opening.what))
                if (named(t)) t.Type(typedComma);
            answerer.texts.clear();
            test::Click(dialog, ids::kOk);
            EXPECT_TRUE(answerer.texts.empty()) << "OK on \" 3,5 \": " << answerer.texts.front();
        });
        ASSERT_TRUE(ok) << "\" 3,5 \" in every number field was not taken";
        Run(session, [&](QWidget* dialog) {
            for (const Target& t : TypableTargets(dialog, opening.what))
                if (named(t)) {
                    std::optional<double> value = t.StandsFor();
                    ASSERT_TRUE(value) << t.name << " shows \"" << FromQt(t.Text()) << "\"";
                    EXPECT_NEAR(*value, 3.5, 1e-9) << t.name << " shows \"" << FromQt(t.Text()) << "\"";
                }
        });
    }
    // Each number field was open to typing in one of the openings.
    for (const auto& [dialog, fields] : found)
        for (const std::string& field : fields)
            EXPECT_TRUE(typed[dialog].count(field)) << "dialog " << dialog << ": field " << field << " was never typed into";
    EXPECT_GE(found.size(), 20u) << "dialogs with number fields";
}

// Every dialog is wide enough for its title in a title bar of the usual kind, its icon and
// buttons besides (as the style lays out a title bar), so that no title is cut short.
TEST_F(EveryNumberField, EveryDialogIsWideEnoughForItsTitle) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Opening& opening : EveryDialog(commands, readers, FromQt(folder.path()))) {
        SCOPED_TRACE(opening.what);
        Run(opening.start(), [&](QWidget* dialog) {
            QStyleOptionTitleBar bar;
            bar.initFrom(dialog);
            bar.rect = QRect(0, 0, dialog->width(), dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, dialog));
            bar.text = dialog->windowTitle();
            bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                Qt::WindowMinMaxButtonsHint;
            const QRect label = dialog->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel, dialog);
            QFont bold = dialog->font();
            bold.setBold(true);
            EXPECT_LE(QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()), label.width())
                << FromQt(dialog->windowTitle()) << " in " << dialog->width();
        });
    }
}

} // namespace every_number_field
} // namespace rg
