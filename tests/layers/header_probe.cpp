// Compiled by the layer tests against a target that does not link the one
// owning TARVEL_PROBE_HEADER: it must not build.
#include TARVEL_PROBE_HEADER
