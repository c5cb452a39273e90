// The SCORM 1.2 runtime client of a package's launch page. It listens to the
// quiz through window.quizListener. Every call's error code is read back; a
// failure is kept in window.scormProblems and shown below the score line, so
// a student knows the result did not reach the gradebook. Optional elements
// a platform may not keep are read quietly.
// The percentage that passes, when the package names one; the platform's own
// mastery score comes first.
var scormMastery=@mastery@;
(function(){
var api=null,count=0,began=new Date().getTime(),finished=false,mastery=scormMastery;
var problems=[];
window.scormProblems=problems;

// The standard search: up through the parents, then the window that
// opened this one; a parent of another origin ends the search.
function searchFrom(win){
  for(var hops=0;win&&hops<16;hops++){
    try{if(win.API)return win.API;}catch(e){return null;}
    if(!win.parent||win.parent===win)return null;
    win=win.parent;
  }
  return null;
}
function findApi(){
  var found=searchFrom(window);
  try{
    if(!found&&window.opener)found=searchFrom(window.opener);
    if(!found&&window.top.opener)found=searchFrom(window.top.opener);
  }catch(e){}
  return found;
}

function report(what,detail){
  problems.push(what+": "+detail);
  var line=document.getElementById("lms");
  if(!line){
    line=document.createElement("DIV");
    line.id="lms";
    line.setAttribute("role","alert");
    document.body.appendChild(line);
  }
  line.textContent="学習システムに結果を記録できませんでした（"+problems.join("、")+"）";
}
function call(name,args,quiet){
  var result;
  try{result=api[name].apply(api,args);}catch(e){report(name,String(e));return "";}
  var code="0";
  try{code=String(api.LMSGetLastError());}catch(e){}
  if(code!=="0"&&code!==""&&!quiet){
    var text=code;
    try{text+=" "+api.LMSGetErrorString(code);}catch(e){}
    report(name+(args.length&&args[0]!==""?" "+args[0]:""),text);
  }
  return String(result);
}
function set(element,value){call("LMSSetValue",[element,String(value)]);}
function read(element){return call("LMSGetValue",[element],true);}

function two(n){return (n<10?"0":"")+n;}
// HHHH:MM:SS.SS
function timespan(ms){
  var cs=Math.max(0,Math.floor(ms/10));
  var h=Math.min(9999,Math.floor(cs/360000));
  var text=String(h);
  while(text.length<4)text="0"+text;
  return text+":"+two(Math.floor(cs/6000)%60)+":"+two(Math.floor(cs/100)%60)+"."+two(cs%100);
}
function limited(text){return String(text).substring(0,255);}
// A choice is named by its place in the question: a for the right answer,
// then b, c and so on, whatever order it was shown in.
function letter(choice){return "abcdefghij".charAt(choice);}

function start(){
  api=findApi();
  if(!api)return;
  if(call("LMSInitialize",[""])!=="true"){api=null;return;}
  var stored=parseFloat(read("cmi.student_data.mastery_score"));
  if(isFinite(stored))mastery=stored;
  var status=read("cmi.core.lesson_status");
  if(status===""||status==="not attempted")set("cmi.core.lesson_status","incomplete");
  suspended=read("cmi.suspend_data");
  var known=parseInt(read("cmi.interactions._count"),10);
  if(isFinite(known)&&known>0)count=known;
}
function answered(a){
  if(!api||finished)return;
  var p="cmi.interactions."+count+".";
  count++;
  set(p+"id","Q"+(a.question+1));
  set(p+"type",a.written?"fill-in":"choice");
  var response=a.written?limited(a.typed):a.choice>=0?letter(a.choice):"";
  if(response!=="")set(p+"student_response",response);
  set(p+"result",a.right?"correct":"wrong");
  set(p+"correct_responses.0.pattern",a.written?limited(a.correct):letter(0));
}
function runEnded(r){
  if(!api||finished)return;
  var asked=r.right+r.wrong;
  var raw=asked===0?0:Math.round(r.right/asked*10000)/100;
  set("cmi.core.score.min",0);
  set("cmi.core.score.max",100);
  set("cmi.core.score.raw",raw);
  set("cmi.core.lesson_status",mastery===null?"completed":raw>=mastery?"passed":"failed");
  set("cmi.core.session_time",timespan(new Date().getTime()-began));
  call("LMSCommit",[""]);
}
function leave(){
  if(!api||finished)return;
  set("cmi.core.session_time",timespan(new Date().getTime()-began));
  finished=true;
  call("LMSFinish",[""]);
}
// The questions not yet asked go with the student to another computer.
var suspended="";
function saved(){return suspended;}
function save(text){
  suspended=text;
  if(!api||finished)return;
  set("cmi.suspend_data",text);
  set("cmi.core.exit","suspend");
}
// The time the student chose is noted for the teacher.
function timeChosen(choice){
  if(!api||finished)return;
  set("cmi.comments","制限時間: "+choice.label);
}
window.quizListener={answered:answered,finished:runEnded,quit:leave,saved:saved,save:save,timeChosen:timeChosen};
window.addEventListener("load",start);
window.addEventListener("pagehide",leave);
window.addEventListener("beforeunload",leave);
})();
