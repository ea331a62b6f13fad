component-dialogs sample-project "$PLANT/plant" > /dev/null
component-dialogs sample-project "$PLANT/fresh" --empty > /dev/null
# The sample plant as a DEXPI file.
COMPONENTDIALOGS_HOME="$PLANT/plant" component-dialogs export-dexpi --project Sample "$PLANT/plant.xml"
# What an import into the fresh project would do, then the import itself.
export COMPONENTDIALOGS_HOME="$PLANT/fresh"
component-dialogs import-dexpi --project Sample --dry-run "$PLANT/plant.xml" > "$PLANT/plan.txt"
head -n 3 "$PLANT/plan.txt"
tail -n 1 "$PLANT/plan.txt"
component-dialogs import-dexpi --project Sample "$PLANT/plant.xml" | tail -n 1
component-dialogs list --project Sample | head -n 4
