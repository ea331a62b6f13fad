component-dialogs sample-project "$PLANT" > /dev/null
export COMPONENTDIALOGS_HOME="$PLANT"
component-dialogs streams --project Sample --script new-stream.json > /dev/null
sqlite3 "$PLANT/Sample/project.db" \
    "SELECT t.TAG_NO, COUNT(s.KEYTAG) FROM tag_reg t LEFT JOIN stream s ON s.STREAM_ID = t.KEYTAG
     WHERE t.TAG_NO = 'S-300' GROUP BY t.TAG_NO"
