# exit status: 2
component-dialogs sample-project "$PLANT" > /dev/null
export COMPONENTDIALOGS_HOME="$PLANT"
component-dialogs edit --project Sample --tag-type QM_EQPMP --data-list bad-pump.json
