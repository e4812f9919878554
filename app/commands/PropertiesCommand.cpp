// The Properties command: the facts of the loaded data set, shown and never copied back.
#include "app/commands/DocumentCommands.h"

#include "platform/core/Numbers.h"

namespace rg {

PropertiesDialogData FillPropertiesDialog(const CRugolithDoc& doc) {
    PropertiesDialogData d;
    d.heading = doc.FileName;
    d.date = doc.DateText;
    d.identification = doc.Identification;
    d.fileName = doc.FilePath;
    d.length = FormatC("%.3lf ", doc.PointCount * doc.FileSpacingUM / 1000.0);
    d.points = FormatC("%d ", doc.PointCount);
    d.spacing = FormatC("%.3lf ", doc.FileSpacingUM);
    // The readers report the tip radius in mm; it is shown in µm.
    if (doc.TipRadiusMM < 0.0) d.tipRadius = "N/A";
    else d.tipRadius = FormatC(doc.TipApplied ? "%.1lf \u00B5m   (COMPENSATED)" : "%.1lf \u00B5m   (NOT COMPENSATED)",
                               doc.TipRadiusMM * 1000.0);
    return d;
}

void DocumentCommands::OnProperties() {
    if (!doc_.DataLoaded) return;
    dialogs_->Properties(FillPropertiesDialog(doc_));
}

} // namespace rg
