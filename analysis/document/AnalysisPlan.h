#pragma once
// How an analysis shares its work out over the processors and keeps its work memory, chosen once
// for the run: the window's analysis, which the user waits for, or a job's pass. A job keeps to the
// memory and the threads its passes were measured with: it computes only Wseg and the envelopes
// beside its main thread, begins nothing before its parameters, scans Wseg in one part, and hands
// every stage's arrays back to the system before the next stage takes its own, so that the arrays
// of two stages are never resident together. An analysis done in turn starts no thread at all.
namespace rg {

struct AnalysisPlan {
    // The pass begins what reads only the profiles as soon as they are made (the motifs and the
    // primary bearing curves beside the primary's mean line, the rest beside the spectrum).
    bool beginWithProfiles = true;
    // Beside Wseg and the envelopes: the other located rows, the core-roughness family, the
    // probability fit, the first selected correlation length, and the plain rows in groups.
    bool everyRowAside = true;
    // Wseg's scan in parts over the free processors.
    bool wsegInParts = true;
    // The stages' arrays go back to the system between the stages and the passes.
    bool releaseStageArrays = false;
    // No helper thread: every piece in turn on the main thread (an analysis that ran short of
    // memory beside its helpers is done again so).
    bool inTurn = false;

    static AnalysisPlan For(bool job, bool inTurn = false) {
        AnalysisPlan plan;
        if (job) plan = {false, false, false, true};
        plan.inTurn = inTurn;
        return plan;
    }
};

} // namespace rg
