#include "commands.h"

namespace cli {

QString usageText()
{
    return QStringLiteral(
        "Usage: component-dialogs COMMAND [OPTIONS]\n"
        "       component-dialogs COMMAND --help\n"
        "\n"
        "Commands:\n"
        "  sample-project DIR [--server HOST [--port N] --database NAME --user USER [--odbc [--odbc-driver D]]\n"
        "                     | --dsn NAME [--user USER]]\n"
        "      Create the sample project in DIR (empty or new) with its projects settings file. With --server\n"
        "      or --dsn its data go into an existing, empty database on a PostgreSQL server (natively, or through\n"
        "      ODBC with --odbc or --dsn); the password comes from $COMPONENTDIALOGS_DB_PASSWORD or the\n"
        "      credentials file (docs/team-project.md).\n"
        "  list --project P\n"
        "      Print the project's components: tag type, tag number, description.\n"
        "  edit --project P (--tag-type T | --form F) --data-list IN.json [--out OUT.json] [--script S.json]\n"
        "      Open the component dialog for the data list. Without --script a person edits it; the\n"
        "      resulting data list goes to OUT.json, or to stdout. With --script the session in S.json\n"
        "      drives the dialog and the transcript, with \"result\" and \"dataList\", goes to stdout.\n"
        "  streams --project P [--script S.json]\n"
        "      Open the stream manager on the project's streams. With --script the session in S.json\n"
        "      drives it and the transcript goes to stdout.\n"
        "  serve\n"
        "      Answer requests, one JSON object a line on stdin, with one JSON response a line on stdout:\n"
        "      init a project, edit by tag type or dialog name (optionally scripted), loadAllForms, close.\n"
        "      One dialogs object serves every request, as in a host. See docs/serve.md.\n"
        "  screenshots [--out DIR] [--language CODE] [--gallery FILE]\n"
        "      Save every tab of every dialog, opened on a fresh sample project, as PNG files in DIR\n"
        "      (default docs/screenshots), in the host language CODE (default ENG; DEU for German);\n"
        "      with --gallery, a Markdown page of them all in FILE.\n"
        "  help [COMMAND], --help\n"
        "      This text, or the help of COMMAND (as COMMAND --help prints it).\n"
        "  --version\n"
        "      The version of the tool and of the library built into it.\n"
        "\n"
        "P is a project name from the projects settings file ($COMPONENTDIALOGS_PROJECTS, else\n"
        "$COMPONENTDIALOGS_HOME/projects.ini), or a path: a project folder or its project.db. A bare word is\n"
        "a name; write ./NAME for a folder in the current directory. A file named - is stdin (--data-list or\n"
        "--script, not both).\n"
        "\n"
        "Exit status: 0 done (OK pressed), 1 the dialog was cancelled or closed, 2 an error.\n");
}

} // namespace cli
