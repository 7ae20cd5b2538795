// The set-up of the parser for every score document: no validation, namespaces or schema,
// nothing read but the document itself (no external DTD, no external entity), and entity
// expansion bounded. The benchmark's parse floor uses it too, so that the floor parses as
// the importer does.
#pragma once
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/util/SecurityManager.hpp>

// `security` must live as long as the parser uses it.
void SetUpScoreParser(xercesc::SAXParser* parser, xercesc::SecurityManager* security,
                      xercesc::DocumentHandler* documents, xercesc::ErrorHandler* errors);
