component-dialogs sample-project "$PLANT"
export COMPONENTDIALOGS_HOME="$PLANT"
component-dialogs list --project Sample
