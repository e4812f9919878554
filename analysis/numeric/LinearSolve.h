#pragma once

namespace rg {

// Solves matrix·s = rhs in place (matrix: n × n, row-major, overwritten by its LU factors; rhs:
// overwritten by s) by LU decomposition with implicit scaled partial pivoting. False when a row is
// all zero; a zero pivot is replaced by 1e−20.
bool SolveLinearSystem(double* matrix, int n, double* rhsSolution);

} // namespace rg
