/*
 * Lists every single-valued key as one visitor call, so a visitor that writes values and a visitor
 * that reads them see the same keys, in the same order, bound to the same fields. Because Doc and
 * Frame are template parameters, the one body serves both the const fields of the writer and the
 * mutable fields of the reader. Every visitor method is called here, so a visitor that lacks any
 * one of them does not compile. Each call names its own section, so moving a call does not move
 * its key to a different section.
 */
#pragma once
// The single-valued keys of the settings file, section by section in file order, each tied to
// its field. The writer and the reader both walk this one list, so they cannot drift apart.
// Doc and Frame are CRugolithDoc and FrameSettings, const for the writer.
//
// A visitor provides Bool, Int, Double and Text (section, key, field), BoolDefaultFalse (a key
// whose absence reads as false, not as the current value) and the hooks AfterLogoFile and
// AfterIsAutoLoading, which the reader uses and the writer ignores.

namespace rg {

// Call order matters to the reader's hooks: AfterLogoFile comes after every DISPLAY key, LogoFile
// last, and AfterIsAutoLoading comes right after IsAutoLoading, before the rest of that section.
template <class Doc, class Frame, class Visitor>
void VisitSingleKeys(Doc& d, Frame& f, Visitor& v) {
    // DISPLAY
    v.Text("DISPLAY", "Identification", d.UserIdentification);
    // The section string, not the struct, decides where a key goes: these frame fields sit in
    // DISPLAY among the document's keys.
    v.Bool("DISPLAY", "UpperIsSplit", f.UpperIsSplit);
    v.Bool("DISPLAY", "LowerIsSplit", f.LowerIsSplit);
    v.Bool("DISPLAY", "Metric", d.Metric);
    v.Bool("DISPLAY", "PrimaryAsTpa", d.PrimaryAsTpa);
    v.Bool("DISPLAY", "RoughnessAsTpi", d.RoughnessAsTpi);
    v.Int("DISPLAY", "ProfileType", d.ProfileType);
    v.Int("DISPLAY", "BrcAdfType", d.BrcAdfType);
    v.Bool("DISPLAY", "ShowRkLines", d.ShowRkLines);
    v.Int("DISPLAY", "ParameterColumns", d.ParameterColumns);
    v.Bool("DISPLAY", "ShowFilterTrans", d.ShowFilterTrans);
    v.Bool("DISPLAY", "ShowClosingProfile", d.ShowClosingProfile);
    v.Bool("DISPLAY", "ShowOpeningProfile", d.ShowOpeningProfile);
    v.Int("DISPLAY", "CursorDisplayType", d.CursorDisplayType);
    v.Bool("DISPLAY", "ShowXAxisValues", d.ShowXAxisValues);
    v.Bool("DISPLAY", "ShowINIPathInHeading", f.ShowINIPathInHeading);
    v.Bool("DISPLAY", "ProfileAutoScale", d.ProfileAutoScale);
    v.Bool("DISPLAY", "Profile11AspectRatio", d.Profile11AspectRatio);
    v.Double("DISPLAY", "ProfileYMaxUM", d.ProfileYMaxUM);
    v.Double("DISPLAY", "ProfileYMinUM", d.ProfileYMinUM);
    v.Bool("DISPLAY", "ProfileAutoYSpacing", d.ProfileAutoYSpacing);
    v.Double("DISPLAY", "ProfileYGridSpacingUM", d.ProfileYGridSpacingUM);
    v.Double("DISPLAY", "ProfileYGridStartUM", d.ProfileYGridStartUM);
    v.Bool("DISPLAY", "ShowExtremeSlopes", d.ShowExtremeSlopes);
    v.Double("DISPLAY", "ExtremeSlopePlotDegrees", d.ExtremeSlopePlotDegrees);
    v.Double("DISPLAY", "AspherePreviewMaxXMM", d.AspherePreviewMaxXMM);
    v.Double("DISPLAY", "AspherePreviewMinXMM", d.AspherePreviewMinXMM);
    v.Double("DISPLAY", "AspherePreviewMaxYUM", d.AspherePreviewMaxYUM);
    v.Double("DISPLAY", "AspherePreviewMinYUM", d.AspherePreviewMinYUM);
    v.Bool("DISPLAY", "SpectrumAutoScale", d.SpectrumAutoScale);
    v.Double("DISPLAY", "SpectrumYMaxUM", d.SpectrumYMaxUM);
    v.Double("DISPLAY", "SpectrumYMinUM", d.SpectrumYMinUM);
    v.Text("DISPLAY", "ParameterFile", d.ParameterFile);
    v.Text("DISPLAY", "CompanyName", d.CompanyName);
    v.Text("DISPLAY", "LogoFile", d.LogoFile);
    // Called with the document once the whole DISPLAY section has been visited, so a reader acting
    // on LogoFile sees the value just read.
    v.AfterLogoFile(d);

    // ANALYSIS
    v.Bool("ANALYSIS", "CompTipRadiusWhenAvailble", d.CompTipRadiusWhenAvailble);
    v.Int("ANALYSIS", "FormRemovalType", d.FormRemovalType);
    v.Int("ANALYSIS", "PolynomialOrder", d.PolynomialOrder);
    v.Double("ANALYSIS", "FormFilterCutoffMM", d.FormFilterCutoffMM);
    v.Int("ANALYSIS", "ResidualType", d.ResidualType);
    v.Double("ANALYSIS", "FixedRadiusMM", d.FixedRadiusMM);
    v.Int("ANALYSIS", "FormRemovalDataReductionMethod", d.FormRemovalDataReductionMethod);
    v.Int("ANALYSIS", "FormRemovalNumberOfPoints", d.FormRemovalNumberOfPoints);
    v.Double("ANALYSIS", "FormRemovalReductionSpacingUM", d.FormRemovalReductionSpacingUM);
    // The sag table settings (length, spacing, type, file name) are kept here in ANALYSIS.
    v.Double("ANALYSIS", "SagTableLengthMM", d.SagTableLengthMM);
    v.Double("ANALYSIS", "SagTableSpacingMM", d.SagTableSpacingMM);
    v.Int("ANALYSIS", "SagTableType", d.SagTableType);
    v.Text("ANALYSIS", "SagTableFileName", d.SagTableFileName);
    v.Double("ANALYSIS", "AspResidualLengthMM", d.AspResidualLengthMM);
    v.Double("ANALYSIS", "AspResidualSpacingMM", d.AspResidualSpacingMM);
    v.Text("ANALYSIS", "AspResidualFileName", d.AspResidualFileName);
    v.Int("ANALYSIS", "AspResidualFileType", d.AspResidualFileType);
    v.Int("ANALYSIS", "AsphereResidualPadding", d.AsphereResidualPadding);
    v.Double("ANALYSIS", "AsphereResidualOffsetUM", d.AsphereResidualOffsetUM);
    v.Bool("ANALYSIS", "AsphereUseClearAperture", d.AsphereUseClearAperture);
    v.Double("ANALYSIS", "AsphereClearApertureDiameterMM", d.AsphereClearApertureDiameterMM);
    v.Double("ANALYSIS", "AsphereClearApertureCentralDiscardMM", d.AsphereClearApertureCentralDiscardMM);
    v.Double("ANALYSIS", "AsphereSlopeWindowMM", d.AsphereSlopeWindowMM);
    v.Int("ANALYSIS", "FilterType", d.FilterType);
    v.Double("ANALYSIS", "LcCutoffMM", d.LcCutoffMM);
    v.Double("ANALYSIS", "LsCutoffMM", d.LsCutoffMM);
    v.Bool("ANALYSIS", "StandardLcCutoff", d.StandardLcCutoff);
    v.Bool("ANALYSIS", "StandardLsCutoff", d.StandardLsCutoff);
    v.Double("ANALYSIS", "UserLcCutoffMM", d.UserLcCutoffMM);
    v.Double("ANALYSIS", "UserLsCutoffMM", d.UserLsCutoffMM);
    v.Double("ANALYSIS", "SplineTension", d.SplineTension);
    v.Double("ANALYSIS", "PrimaryHSCHeight", d.PrimaryHSCHeight);
    v.Double("ANALYSIS", "RoughnessHSCHeight", d.RoughnessHSCHeight);
    v.Double("ANALYSIS", "PrimaryVCHeight", d.PrimaryVCHeight);
    v.Double("ANALYSIS", "RoughnessVCHeight", d.RoughnessVCHeight);
    v.Double("ANALYSIS", "PrimaryPcLevel", d.PrimaryPcLevel);
    v.Double("ANALYSIS", "RoughnessPcLevel", d.RoughnessPcLevel);
    v.Double("ANALYSIS", "WavinessPcLevel", d.WavinessPcLevel);
    v.Double("ANALYSIS", "WcWzPercent", d.WcWzPercent);
    v.Double("ANALYSIS", "WcSamplingLengthPercent", d.WcSamplingLengthPercent);
    v.Double("ANALYSIS", "RcRzPercent", d.RcRzPercent);
    v.Double("ANALYSIS", "RcSamplingLengthPercent", d.RcSamplingLengthPercent);
    v.Double("ANALYSIS", "PsmPzPercent", d.PsmPzPercent);
    v.Double("ANALYSIS", "PsmSamplingLengthPercent", d.PsmSamplingLengthPercent);
    v.Double("ANALYSIS", "WsmWzPercent", d.WsmWzPercent);
    v.Double("ANALYSIS", "WsmSamplingLengthPercent", d.WsmSamplingLengthPercent);
    v.Double("ANALYSIS", "RsmRzPercent", d.RsmRzPercent);
    v.Double("ANALYSIS", "RsmSamplingLengthPercent", d.RsmSamplingLengthPercent);
    v.Int("ANALYSIS", "UserDiscardType", d.UserDiscardType);
    v.Double("ANALYSIS", "UserDiscardLengthMM", d.UserDiscardLengthMM);
    v.Double("ANALYSIS", "ClosingRadiusForWvoid", d.ClosingRadiusForWvoid);
    v.Double("ANALYSIS", "OpeningRadiusForWcvx", d.OpeningRadiusForWcvx);
    v.Double("ANALYSIS", "WindowWidthForWseg", d.WindowWidthForWseg);
    v.Double("ANALYSIS", "WxpEndRegionsMM", d.WxpEndRegionsMM);

    // AUTO_LOADING
    v.Bool("AUTO_LOADING", "IsAutoLoading", f.IsAutoLoading);
    v.AfterIsAutoLoading(f);
    v.Bool("AUTO_LOADING", "AutoLoadFromGroup", f.AutoLoadFromGroup);
    v.Bool("AUTO_LOADING", "DeleteAfterAutoLoadFromGroup", f.DeleteAfterAutoLoadFromGroup);
    v.Bool("AUTO_LOADING", "TopmostAfterAutoLoad", f.TopmostAfterAutoLoad);
    v.Text("AUTO_LOADING", "StorageFolderAfterAutoLoad", f.StorageFolderAfterAutoLoad);
    v.Text("AUTO_LOADING", "AutoLoadFolder", f.AutoLoadFolder);
    v.Text("AUTO_LOADING", "AutoLoadMask", f.AutoLoadMask);
    v.Text("AUTO_LOADING", "AutoLoadFile", f.AutoLoadFile);
    // These two keys sit in AUTO_LOADING but are document fields, not frame fields.
    v.Bool("AUTO_LOADING", "AutoExport", d.AutoExport);
    v.Bool("AUTO_LOADING", "LogEventsWhenAutoLoading", d.LogEventsWhenAutoLoading);

    // RXQ_PARAMETERS
    v.Int("RXQ_PARAMETERS", "RqFittingMethod", d.RqFittingMethod);
    v.Double("RXQ_PARAMETERS", "UPLPercent", d.UPLPercent);
    v.Double("RXQ_PARAMETERS", "LPLPercent", d.LPLPercent);
    v.Double("RXQ_PARAMETERS", "UVLPercent", d.UVLPercent);
    v.Double("RXQ_PARAMETERS", "LVLPercent", d.LVLPercent);
    v.Double("RXQ_PARAMETERS", "RxqValleyCountHeightUm", d.RxqValleyCountHeightUm);
    v.Int("RXQ_PARAMETERS", "RxqMinimumValleyCount", d.RxqMinimumValleyCount);
    v.Double("RXQ_PARAMETERS", "RxqUpperValleyCountPercent", d.RxqUpperValleyCountPercent);
    v.Double("RXQ_PARAMETERS", "RxqLowerValleyCountPercent", d.RxqLowerValleyCountPercent);

    // MOTIF_PARAMETERS
    v.Double("MOTIF_PARAMETERS", "MotifAMM", d.MotifAMM);
    v.Double("MOTIF_PARAMETERS", "MotifBMM", d.MotifBMM);
    // The only key whose absence reads as false instead of keeping the current value: a file
    // without UseWXMotif turns it off on load.
    v.BoolDefaultFalse("MOTIF_PARAMETERS", "UseWXMotif", d.UseWXMotif);
    v.Bool("MOTIF_PARAMETERS", "UseWXShortMotifCombination", d.UseWXShortMotifCombination);
    v.Bool("MOTIF_PARAMETERS", "MotifRProfile", d.MotifRProfile);
    // No single-valued keys are visited for the two sections named below.
    v.Bool("MOTIF_PARAMETERS", "MotifWProfile", d.MotifWProfile);

    // ROUGHNESS_BEARING_RATIOS

    // ROUGHNESS_HTPS
}

} // namespace rg
