# needs Node.js
component-dialogs sample-project "$PLANT" > /dev/null
export COMPONENTDIALOGS_HOME="$PLANT"
node node-host.js Sample
