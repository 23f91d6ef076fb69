// GCC's -fsanitize-coverage=trace-cmp also reports comparisons of floating-point values, through
// two hooks that libFuzzer's runtime does not define. The document reader and the TRF import
// compare no such values that could guide the search (the formatting library does), so they are
// left without effect.

extern "C" {
void __sanitizer_cov_trace_cmpf(float, float) {}
void __sanitizer_cov_trace_cmpd(double, double) {}
}
