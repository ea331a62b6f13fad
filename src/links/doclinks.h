#pragma once
// Document links: the documents of the register linked to a component, listed on the dialog's
// "Associated Docs" tab and written to the project database at once.
//
// Every listed document is also held in the current data list as a document entry named "DOC_ID|" + id,
// so the n-th entry of the list box Doc_name always describes the n-th document entry: whatever adds or
// removes one adds or removes the other.
#include "automation/variant.h"
#include "forms/form.h"

#include <QString>

namespace ZodeUtil {

// The documents tab's controls, named once here: the standard layout places them, the document-link
// routines find them by name.
namespace docfields {
inline const QString Doc_name = QStringLiteral("Doc_name"); // the list of linked documents
inline const QString DOC_ID = QStringLiteral("DOC_ID");     // the nested entry a listed document is held in
// The chosen document's register fields, each a value label named after the register column it shows.
inline const QString Doc_desc = QStringLiteral("Doc_desc");
inline const QString Doc_fname = QStringLiteral("Doc_fname");
inline const QString Regapp = QStringLiteral("Regapp");
inline const QString Doc_type = QStringLiteral("Doc_type");
inline const QString Doc_id = QStringLiteral("Doc_id");
inline const QString btnView = QStringLiteral("btnView");
inline const QString btnAddLink = QStringLiteral("btnAddLink");
inline const QString btnDeleteLink = QStringLiteral("btnDeleteLink");
} // namespace docfields

// "KEYTAG", or "MLINE" for a pipe run (the data list's last item "^TAG_TYPE" holds "QM_PIPERUN").
QString KeytagItemName();
// The trimmed text of a field value; empty for Null, dates, objects and other non-numeric values.
QString FieldText(const automation::Variant &value);

// Fills the document list the first time the documents tab comes to the front in a display.
void ShowDocumentLinks(forms::Form &dialog);
// With the Japanese language setting, widens Add Link and lets the tab's labels size to their captions.
void AdjustDocTabLayout(forms::Form &dialog);
// Links a document picked in the select-document dialog.
void AddDocumentLink(forms::Form &dialog);
// Removes the link to the selected document after a confirmation.
void DeleteDocumentLink(forms::Form &dialog);
// Opens the document in the host's document viewer.
void ViewDocument(const QString &docId);

} // namespace ZodeUtil
