#!/usr/bin/env node
// A host in Node.js that does a host's whole job through `component-dialogs serve`: it lists the pumps of
// the project, reads one, lets the person edit it (a scripted session plays the person) and stores the
// result; then it shows what happens when another program changed the pump while it was being edited.
// Plain Node: child_process and readline, no packages.
"use strict";
const { spawn, execFileSync } = require("child_process");
const readline = require("readline");

// One serve process, held for the whole working session as a host holds the library object.
class ComponentDialogs {
  constructor() {
    this.process = spawn("component-dialogs", ["serve"], { stdio: ["pipe", "pipe", "inherit"] });
    this.nextId = 0;
    this.waiting = [];
    this.exited = new Promise((resolve) => this.process.on("exit", (code) => resolve(code)));
    const lines = readline.createInterface({ input: this.process.stdout });
    lines.on("line", (line) => {
      const answer = this.waiting.shift();
      if (answer) answer.resolve(JSON.parse(line));
    });
    // A serve process that ended leaves nobody to answer: fail what still waits rather than wait for ever.
    lines.on("close", () => {
      for (const answer of this.waiting.splice(0)) answer.reject(new Error("component-dialogs serve ended"));
    });
  }

  // The response; a refusal rejects, but for a store's conflict, which the caller handles.
  async call(request, members = {}) {
    const id = ++this.nextId;
    const response = await new Promise((resolve, reject) => {
      this.waiting.push({ resolve, reject });
      this.process.stdin.write(JSON.stringify({ id, request, ...members }) + "\n");
    });
    if (response.id !== id) throw new Error(`response to request ${response.id}, expected ${id}`);
    if (!response.ok && !("conflict" in response)) throw new Error(response.error);
    return response;
  }

  async close() {
    await this.call("close");
    this.process.stdin.end();
    return this.exited;
  }
}

function value(dataList, name) {
  const item = dataList.find(([n]) => n.toUpperCase() === name.toUpperCase());
  return item ? item[1] : undefined;
}

// The data list after the person typed `text` as the description and pressed OK.
async function editDescription(dialogs, component, text) {
  const script = [{ type: "Edesc", text }, { click: "btnOk" }];
  const response = await dialogs.call("edit", { tagType: component.tagType, dataList: component.dataList, script });
  if (!response.result) throw new Error("the edit was cancelled");
  return response.dataList;
}

// Another program stores a new description of the same component meanwhile.
function anotherProgramChanges(project, tagNo, description) {
  const component = JSON.parse(execFileSync("component-dialogs", ["get", "--project", project, "--tag-no", tagNo],
                                            { encoding: "utf-8" }));
  component.dataList = component.dataList.map(([n, v]) => [n, n === "Edesc" ? description : v]);
  execFileSync("component-dialogs", ["store", "--project", project, "--in", "-"],
               { input: JSON.stringify(component), stdio: ["pipe", "ignore", "inherit"] });
}

async function main(project) {
  const dialogs = new ComponentDialogs();
  try {
    await dialogs.call("init", { project });
    const pumps = (await dialogs.call("list", { tagType: "QM_EQPMP" })).components;
    for (const pump of pumps) console.log(`${pump.tagNo}: ${pump.description}`);
    const tagNo = pumps[0].tagNo;

    // Read, edit, store: the token of the get guards the store.
    let component = await dialogs.call("get", { tagNo });
    let edited = await editDescription(dialogs, component, "Feed pump, rebuilt 2026");
    const stored = await dialogs.call("store", { dataList: edited, token: component.token });
    console.log(`stored ${stored.tagNo}: ${value(edited, "Edesc")}`);

    // The same again, but another program stores the pump while the person edits it.
    component = await dialogs.call("get", { tagNo });
    edited = await editDescription(dialogs, component, "Feed pump, overhauled");
    anotherProgramChanges(project, tagNo, "Feed pump, changed elsewhere");
    const { conflict } = await dialogs.call("store", { dataList: edited, token: component.token });
    console.log(`refused: ${conflict.tagNo} ${conflict.item} is now "${conflict.stored}"`);
    const kept = (await dialogs.call("get", { tagNo })).dataList;
    console.log(`the project keeps: ${value(kept, "Edesc")}`);
  } finally {
    process.exitCode = await dialogs.close();
  }
}

main(process.argv[2]).catch((error) => {
  console.error(error.message);
  process.exitCode = 2;
});
