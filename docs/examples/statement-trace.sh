component-dialogs sample-project "$PLANT" > /dev/null
export COMPONENTDIALOGS_HOME="$PLANT"
# Each statement the project database sends goes to stderr as it is sent; the listing goes where it always does.
COMPONENTDIALOGS_SQL_TRACE=1 component-dialogs list --project Sample 2>&1 >/dev/null | sed 's/^\(.\{100\}\).*/\1 .../'
