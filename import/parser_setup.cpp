#include "import/parser_setup.h"

namespace {

constexpr int kEntityExpansionLimit = 1000;

}  // namespace

void SetUpScoreParser(xercesc::SAXParser* parser, xercesc::SecurityManager* security,
                      xercesc::DocumentHandler* documents, xercesc::ErrorHandler* errors) {
    security->setEntityExpansionLimit(kEntityExpansionLimit);
    parser->setDocumentHandler(documents);
    parser->setErrorHandler(errors);
    parser->setValidationScheme(xercesc::SAXParser::Val_Never);
    parser->setDoNamespaces(false);
    parser->setDoSchema(false);
    // Nothing but the document itself is ever read: no external DTD, and no external entity
    // (those are refused at their declaration) is resolved.
    parser->setLoadExternalDTD(false);
    parser->setDisableDefaultEntityResolution(true);
    parser->setSecurityManager(security);
}
