#pragma once
// Quillport is built with hidden symbols; its classes and plain functions are marked here.
#define QUILLPORT_API __attribute__((visibility("default")))
