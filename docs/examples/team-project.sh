# needs a database server: DB_SERVER, DB_PORT, DB_USER, DB_PASSWORD and an empty database DB_NAME on it;
# the server must ask DB_USER for a password (one that trusts local connections lets a wrong one in: exit status 0)
# The password lives in a credentials file that only its owner may read; the project settings never hold it.
export COMPONENTDIALOGS_DB_CREDENTIALS="$PLANT.credentials"
(umask 077 && printf '%s:%s:%s:%s:%s\n' "$DB_SERVER" "$DB_PORT" "$DB_NAME" "$DB_USER" "$DB_PASSWORD" > "$COMPONENTDIALOGS_DB_CREDENTIALS")
component-dialogs sample-project "$PLANT" --server "$DB_SERVER" --port "$DB_PORT" --database "$DB_NAME" --user "$DB_USER" > /dev/null
grep -A 5 '^\[Database\]' "$PLANT/Sample/project.ini" | sed "s|$DB_SERVER|SERVER|; s|^Port=$DB_PORT\$|Port=PORT|; s|$DB_NAME|DATABASE|; s|$DB_USER|USER|"
export COMPONENTDIALOGS_HOME="$PLANT"
component-dialogs list --project Sample | head -3
# A wrong password is refused, named, and ends the command with exit status 2.
COMPONENTDIALOGS_DB_PASSWORD=not-the-password component-dialogs list --project Sample 2> "$PLANT.err"
echo "exit status $?"
grep -o 'the database server refused the password of' "$PLANT.err"
