/*
 * Holds the help text of the component-dialogs command line and returns it as one string. Nothing
 * is parsed or printed here: the text describes the commands, their options, how a project is
 * named and the exit status, so a change to one of those has to be carried over into it by hand.
 * The function takes no input and keeps no state, so each call gives the same text.
 */
#include "commands.h"

namespace cli {

// The text is fixed English and passes through no translation, so it can be asked for before a
// project or a host language is set up.
QString usageText()
{
    // The compiler joins the adjacent literals into one string, so a line of help that lacks its
    // own newline would run into the next one. The indentation is part of the text: two spaces
    // before a command, six before its description, and option lists that wrap are lined up by
    // hand. The last line ends with a newline too, so the text needs none added.
    return QStringLiteral(
        "Usage: component-dialogs COMMAND [OPTIONS]\n"
        "\n"
        "Commands:\n"
        "  sample-project DIR [--server HOST [--port N] --database NAME --user USER [--odbc [--odbc-driver D]]\n"
        "                     | --dsn NAME [--user USER]]\n"
        "      Create the sample project in DIR (empty or new) with its projects settings file. With --server\n"
        "      or --dsn its data go into an existing, empty database on a PostgreSQL server (natively, or through\n"
        "      ODBC with --odbc or --dsn); the password comes from $COMPONENTDIALOGS_DB_PASSWORD or the\n"
        "      credentials file (docs/team-project.md).\n"
        "  list --project P [--tag-type T] [--tag-no PATTERN] [--json]\n"
        "      Print the project's components: tag type, tag number, description; those of type T and\n"
        "      with numbers that fit PATTERN (* and ?). With --json one object a component, with its keytag.\n"
        "  get --project P (--tag-no T [--tag-type TYPE] | --keytag K)\n"
        "      Print the component's data list and the token its store needs, as JSON.\n"
        "  store --project P --in IN.json\n"
        "      Store the data list of IN.json (what get printed, edited; - for stdin) in one transaction;\n"
        "      refused, naming the item, when another program changed an item of the edit since get.\n"
        "  describe (--tag-type T | --form F)\n"
        "      Print the dialog's tabs and fields as JSON: item, caption label, kind, limit, read-only.\n"
        "  edit --project P (--tag-type T | --form F) --data-list IN.json [--out OUT.json] [--script S.json]\n"
        "      Open the component dialog for the data list. Without --script a person edits it; the\n"
        "      resulting data list goes to OUT.json, or to stdout. With --script the session in S.json\n"
        "      drives the dialog and the transcript, with \"result\" and \"dataList\", goes to stdout.\n"
        "  streams --project P [--script S.json]\n"
        "      Open the stream manager on the project's streams. With --script the session in S.json\n"
        "      drives it and the transcript goes to stdout.\n"
        "  serve\n"
        "      Answer requests, one JSON object a line on stdin, with one JSON response a line on stdout:\n"
        "      init a project, edit by tag type or dialog name (optionally scripted), or a component of the\n"
        "      project (and store it), get, store, list, describe, loadAllForms, close.\n"
        "      One dialogs object serves every request, as in a host. See docs/serve.md.\n"
        "  screenshots [--out DIR] [--language CODE] [--gallery FILE]\n"
        "      Save every tab of every dialog, opened on a fresh sample project, as PNG files in DIR\n"
        "      (default docs/screenshots), in the host language CODE (default ENG; DEU for German);\n"
        "      with --gallery, a Markdown page of them all in FILE.\n"
        "  help, --help\n"
        "      This text.\n"
        "\n"
        "P is a project name from the projects settings file ($COMPONENTDIALOGS_PROJECTS, else\n"
        "$COMPONENTDIALOGS_HOME/projects.ini), or a path: a project folder or its project.db. A bare word is\n"
        "a name; write ./NAME for a folder in the current directory.\n"
        "\n"
        "Exit status: 0 done (OK pressed), 1 the dialog was cancelled or closed, 2 an error.\n");
}

} // namespace cli
