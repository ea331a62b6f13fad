component-dialogs sample-project "$PLANT" > /dev/null
export COMPONENTDIALOGS_HOME="$PLANT"
component-dialogs export --project Sample --tag-type QM_EQPMP --out pumps.csv
# The spare pump (line 3) gets another model, as a spreadsheet would save it.
sed -i '3s/"AP-80-250"/"AP-90-300"/' pumps.csv
component-dialogs import --project Sample --in pumps.csv
component-dialogs import --project Sample --in pumps.csv --accept all
