#!/usr/bin/env python3
"""A host in Python that does a host's whole job through `component-dialogs serve`: it lists the pumps of
the project, reads one, lets the person edit it (a scripted session plays the person) and stores the
result; then it shows what happens when another program changed the pump while it was being edited.
Standard library only."""
import json
import subprocess
import sys


class ComponentDialogs:
    """One serve process, held for the whole working session as a host holds the library object."""

    def __init__(self, project):
        self._process = subprocess.Popen(["component-dialogs", "serve"], stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, text=True, encoding="utf-8")
        self._next_id = 0
        self.call("init", project=project)

    def call(self, request, **members):
        """The response; a refusal raises, but for a store's conflict, which the caller handles."""
        self._next_id += 1
        line = json.dumps({"id": self._next_id, "request": request, **members})
        self._process.stdin.write(line + "\n")
        self._process.stdin.flush()
        response = json.loads(self._process.stdout.readline())
        if response["id"] != self._next_id:
            raise RuntimeError(f"response to request {response['id']}, expected {self._next_id}")
        if not response["ok"] and "conflict" not in response:
            raise RuntimeError(response["error"])
        return response

    def close(self):
        self.call("close")
        self._process.stdin.close()
        return self._process.wait()


def value(data_list, name):
    return next((v for n, v in data_list if n.upper() == name.upper()), None)


def edit_description(dialogs, component, text):
    """The data list after the person typed `text` as the description and pressed OK."""
    script = [{"type": "Edesc", "text": text}, {"click": "btnOk"}]
    response = dialogs.call("edit", tagType=component["tagType"], dataList=component["dataList"], script=script)
    if not response["result"]:
        raise RuntimeError("the edit was cancelled")
    return response["dataList"]


def another_program_changes(project, tag_no, description):
    """Another program stores a new description of the same component meanwhile."""
    got = subprocess.run(["component-dialogs", "get", "--project", project, "--tag-no", tag_no],
                         check=True, capture_output=True, text=True, encoding="utf-8")
    component = json.loads(got.stdout)
    component["dataList"] = [[n, description if n == "Edesc" else v] for n, v in component["dataList"]]
    subprocess.run(["component-dialogs", "store", "--project", project, "--in", "-"], check=True,
                   input=json.dumps(component), capture_output=True, text=True, encoding="utf-8")


def main(project):
    dialogs = ComponentDialogs(project)
    try:
        pumps = dialogs.call("list", tagType="QM_EQPMP")["components"]
        for pump in pumps:
            print(f"{pump['tagNo']}: {pump['description']}")
        tag_no = pumps[0]["tagNo"]

        # Read, edit, store: the token of the get guards the store.
        component = dialogs.call("get", tagNo=tag_no)
        edited = edit_description(dialogs, component, "Feed pump, rebuilt 2026")
        stored = dialogs.call("store", dataList=edited, token=component["token"])
        print(f"stored {stored['tagNo']}: {value(edited, 'Edesc')}")

        # The same again, but another program stores the pump while the person edits it.
        component = dialogs.call("get", tagNo=tag_no)
        edited = edit_description(dialogs, component, "Feed pump, overhauled")
        another_program_changes(project, tag_no, "Feed pump, changed elsewhere")
        refused = dialogs.call("store", dataList=edited, token=component["token"])
        conflict = refused["conflict"]
        print(f"refused: {conflict['tagNo']} {conflict['item']} is now \"{conflict['stored']}\"")
        kept = dialogs.call("get", tagNo=tag_no)["dataList"]
        print(f"the project keeps: {value(kept, 'Edesc')}")
    finally:
        status = dialogs.close()
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
