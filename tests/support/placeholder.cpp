// Placeholder so the support library has a source until the helpers are written.
namespace zorve_test_support {}
